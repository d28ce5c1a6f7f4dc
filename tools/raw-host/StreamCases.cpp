// Class 4: host streams that misreport what they read, one longer than any saved state, and
// null streams.

#include "AllocationCounter.h"
#include "CaseTable.h"
#include "HostStreams.h"
#include "HostileCall.h"

#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Which half of the plug-in gets the stream. Each value runs with every fault row, sizeable and
// plain, so 2 targets x 2 stream kinds x 5 rows make 20 cases.
enum class Target
{
    component,  // IComponent::setState
    controller, // IEditController::setComponentState
};

// The full length of the grown state, header included: 2 x 1,048,576 = 2,097,152 bytes, twice the
// largest single allocation allowed below.
constexpr std::size_t oversizedBytes = std::size_t{2} << 20;
// Whatever the bound, nothing near it needs a single allocation this large.
constexpr std::size_t largestAllocationAllowed = std::size_t{1} << 20;

// A saved state of other settings than the session's (every continuous parameter moved, bypass
// on), so that taking any of it shows; the session's own settings are put back after.
std::vector<char> otherSettingsState (PluginSession& session)
{
    // The restoring loop pairs these values with parameters() by index, so both must keep the same
    // order.
    const auto kept = session.parameterValues();
    for (const auto& info : session.parameters())
        session.controller->setParamNormalized (info.id, info.stepCount == 0 ? 0.9 : 1.0);
    // Must be read before the loop below puts the kept values back. Otherwise the stream would
    // carry the session's own settings, and a call that wrongly took it would change nothing
    // visible.
    auto state = session.savedState();
    for (std::size_t i = 0; i < kept.size(); ++i)
        session.controller->setParamNormalized (session.parameters()[i].id, kept[i]);
    return state;
}

// The same state grown past 1 MiB, still well formed: spaces between the XML's elements, with
// the size field of JUCE's binary wrapper ("VC2!", then the size) made to match.
std::vector<char> oversized (std::vector<char> state)
{
    // The length test comes first because the tag and the size field together take the first 8
    // bytes, which are read here and just below.
    if (state.size() < 8 || std::memcmp (state.data(), "VC2!", 4) != 0)
        throw std::runtime_error ("the saved state does not start as expected (\"VC2!\")");
    std::uint32_t size = 0;
    std::memcpy (&size, state.data() + 4, sizeof (size));
    // The subtraction is unsigned, so the state must be shorter than the target. A state of 1,000
    // bytes gets 2,096,152 spaces.
    const auto padding = oversizedBytes - state.size();
    const auto closeTag = std::string (state.data() + 8, size).rfind ("</");
    if (closeTag == std::string::npos)
        throw std::runtime_error ("the saved state's XML has no closing tag");
    // The last closing tag belongs to the root element, so the spaces land inside it as plain
    // text. closeTag counts from the start of the XML, hence the 8 added for the header.
    state.insert (state.begin() + 8 + static_cast<std::ptrdiff_t> (closeTag), padding, ' ');
    size += static_cast<std::uint32_t> (padding);
    std::memcpy (state.data() + 4, &size, sizeof (size));
    return state;
}

// Offers a stream of different settings to one half of the plug-in and expects kResultFalse, no
// large allocation and unmoved parameters. The same-as-clean comparison then covers what comes
// after the call.
void refusedStream (CaseContext& ctx, Target target, StreamFault fault, bool sizeable, bool tooLong,
                    const std::string& text)
{
    hostileCall (ctx, Expect::sameAsClean,
                 [&] (PluginSession& session)
                 {
                     auto bytes = otherSettingsState (session);
                     if (tooLong)
                         bytes = oversized (std::move (bytes));
                     auto* stream = new HostStream (std::move (bytes), fault, sizeable);
                     // Taken after otherSettingsState has restored the session, so this is the
                     // baseline that the refused call must leave alone.
                     const auto before = session.parameterValues();
                     const std::string call =
                         (target == Target::component ? "setState (" : "setComponentState (") + text + ")";
                     ctx.step (call);
                     tresult result = kResultOk;
                     AllocationCounter::Counts allocated;
                     {
                         // Lives only in this inner block, so the ten seconds cover the call and
                         // not the checks after it. A reader that trusts the endless stream would
                         // otherwise loop on.
                         Deadline deadline (std::chrono::seconds (10), call);
                         // Counting starts right before the call and stops right after it, which
                         // keeps the 2 MiB buffer built above out of the figures.
                         AllocationCounter::start();
                         result = target == Target::component
                                      ? session.component->setState (stream)
                                      : session.controller->setComponentState (stream);
                         allocated = AllocationCounter::stop();
                     }
                     stream->release();
                     ctx.expectResult (call, result, kResultFalse);
                     // Judges the largest single request, not the sum, so a buffer sized from the
                     // claimed gigabyte shows here. Exactly 1 MiB still passes.
                     if (allocated.largest > largestAllocationAllowed)
                         ctx.fail ("it allocated " + std::to_string (allocated.largest) + " bytes at once");
                     if (!sameParameterValues (session.parameterValues(), before))
                         ctx.fail ("the parameters changed");
                 });
}

struct FaultRow
{
    StreamFault fault;
    // Independent of fault: this changes the bytes in the stream, while fault changes how reading
    // them is reported.
    bool tooLong;
    const char* text;
};

const FaultRow faultRows[] = {
    {StreamFault::overClaim, false, "a stream claiming a gigabyte more than asked"},
    {StreamFault::endlessOverClaim, false, "a stream claiming 1 byte more than asked, forever"},
    {StreamFault::minusOne, false, "a stream reporting -1 bytes read"},
    {StreamFault::errorAfterStart, false, "a stream failing after 100 bytes"},
    {StreamFault::none, true, "an honest 2 MiB stream"},
};
} // namespace

void addStreamCases (CaseList& cases)
{
    const std::string group = "4 streams";
    const std::string refused =
        "kResultFalse at once, parameters and bypass unchanged, no allocation over 1 MiB";
    for (const auto target : {Target::component, Target::controller})
        for (const bool sizeable : {true, false})
            for (const auto& row : faultRows)
            {
                const std::string call =
                    std::string (target == Target::component ? "setState" : "setComponentState") + " with " +
                    row.text + (sizeable ? " (sizeable)" : " (plain)");
                // A plain stream's -1 already ended the component's read loop at once.
                const bool held =
                    target == Target::component && !sizeable && row.fault == StreamFault::minusOne;
                // The row is captured by value, because the case runs after this loop has ended.
                cases.push_back ({held ? "holds" : group, call, refused,
                                  [target, sizeable, row] (CaseContext& ctx)
                                  {
                                      refusedStream (ctx, target, row.fault, sizeable, row.tooLong,
                                                     std::string (row.text) +
                                                         (sizeable ? ", sizeable" : ", plain"));
                                  }});
            }

    // Null streams: the component refused them before; the controller ignored its stream.
    struct NullStreamCall
    {
        // True files the case under "holds" instead of this file's group; the check itself is the
        // same.
        bool heldBefore;
        const char* name;
        tresult (*call) (PluginSession&);
    };
    const NullStreamCall nullStreamCalls[] = {
        {false, "setComponentState (nullptr)",
         [] (PluginSession& s) { return s.controller->setComponentState (nullptr); }},
        {true, "setState (nullptr)", [] (PluginSession& s) { return s.component->setState (nullptr); }},
        {true, "getState (nullptr)", [] (PluginSession& s) { return s.component->getState (nullptr); }},
    };
    // nullStreamCalls is local and gone when the cases run, so each closure needs its own copy of
    // the row.
    for (const auto& row : nullStreamCalls)
        cases.push_back ({row.heldBefore ? "holds" : group, row.name, "kInvalidArgument",
                          [row] (CaseContext& ctx)
                          {
                              hostileCall (
                                  ctx, Expect::sameAsClean,
                                  [&] (PluginSession& session)
                                  { ctx.expectResult (row.name, row.call (session), kInvalidArgument); });
                          }});
}
