// Class 8: allocations inside whole process calls, wrapper included.

#include "AllocationCounter.h"
#include "CaseTable.h"
#include "HostStreams.h"
#include "HostileCall.h"

#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr int calls = 1000;

// What the measured process calls carry: ordinary blocks, blocks with automation points, or blocks
// longer than the session was set up for.
enum class Load
{
    plain,
    parameterChanges,
    longerThanPrepared,
};

// The count must see what the plug-in allocates, or its zero means nothing: saving the state
// allocates inside the plug-in's library.
void expectCounterSeesThePlugIn (CaseContext& ctx, PluginSession& session)
{
    auto* stream = new HostStream;
    // The stream is created before counting starts and released after it stops, so neither step is
    // part of the count.
    AllocationCounter::start();
    session.component->getState (stream);
    const auto seen = AllocationCounter::stop();
    stream->release();
    if (seen.allocations == 0)
        ctx.fail (
            "the allocation count saw nothing while the plug-in saved its state: it cannot see the plug-in");
}

void countAllocations (CaseContext& ctx, Load load)
{
    // Only the general checks can apply afterwards, as the automated load leaves a parameter at
    // another value than a clean run would have.
    hostileCall (ctx, Expect::finiteOutput,
                 [&] (PluginSession& session)
                 {
                     expectCounterSeesThePlugIn (ctx, session);
                     const int32 samples = load == Load::longerThanPrepared ? 2000 : 512;
                     auto& block = session.block();
                     // The buffers get their size once, before the loop, as the sample count is
                     // the same for each call.
                     block.resize (samples);
                     // One list serves the whole loop and is emptied for each call; it is
                     // reference-counted, hence the release at the end instead of a delete.
                     auto* changes = new ParameterChanges;
                     const auto& real = session.realParameter();
                     const auto* bypass = session.bypassParameter();

                     std::size_t allocations = 0, bytes = 0, largest = 0;
                     int callsAllocating = 0;
                     tresult firstBad = kResultOk;
                     for (int i = 0; i < calls; ++i)
                     {
                         auto& data = block.prepare (samples, session.sinePosition());
                         data.processContext = &session.processContext();
                         changes->clear();
                         if (load == Load::parameterChanges)
                         {
                             // Swings between 0.1 and 0.9. The first call has 0.5 at both points;
                             // around call 157 the value is about 0.9 at sample 0 and 0.1 at
                             // sample 256, so the parameter also moves within a block.
                             const double wobble = 0.5 + 0.4 * std::sin (0.01 * i);
                             changes->add (real.id, 0, wobble);
                             changes->add (real.id, samples / 2, 1.0 - wobble);
                             // Holds Bypass off, so that the calls measure real processing; a
                             // plug-in without such a parameter gives a null pointer here.
                             if (bypass != nullptr)
                                 changes->add (bypass->id, 0, 0.0);
                             data.inputParameterChanges = changes;
                         }
                         // Counting covers the process call alone. Filling the block and the
                         // changes comes before it and the sums come after, so the host's own work
                         // in this loop stays out of the result.
                         AllocationCounter::start();
                         const auto result = session.processor->process (data);
                         const auto counted = AllocationCounter::stop();
                         // Keeps the first bad result and goes on, so the allocation figures still
                         // cover the full number of calls.
                         if (result != kResultOk && firstBad == kResultOk)
                             firstBad = result;
                         allocations += counted.allocations;
                         bytes += counted.bytes;
                         largest = std::max (largest, counted.largest);
                         // Counts calls, not allocations: three allocations in one call add 1 here
                         // and 3 to the total, which tells a single burst from a steady leak of
                         // allocations into the audio thread.
                         callsAllocating += counted.allocations > 0 ? 1 : 0;
                     }
                     changes->release();
                     // Both findings are reported after the loop and independently, so a failed
                     // call does not hide allocations.
                     if (firstBad != kResultOk)
                         ctx.fail ("a process call gave " + resultName (firstBad));
                     if (allocations > 0)
                         ctx.fail (std::to_string (callsAllocating) + " of " + std::to_string (calls) +
                                   " process calls allocated: " + std::to_string (allocations) +
                                   " allocations, " + std::to_string (bytes) + " bytes in all, the largest " +
                                   std::to_string (largest));
                 });
}
} // namespace

// Only registers the cases; nothing runs here. The text in none describes the expected result,
// while the verdict itself comes from countAllocations.
void addAllocationCases (CaseList& cases)
{
    const std::string group = "8 allocation";
    const std::string none = "kResultOk, no allocation from entry to return";
    cases.push_back ({group, "1000 process calls, stereo, 512 samples", none,
                      [] (CaseContext& ctx) { countAllocations (ctx, Load::plain); }});
    cases.push_back ({group, "1000 process calls with parameter changes", none,
                      [] (CaseContext& ctx) { countAllocations (ctx, Load::parameterChanges); }});
    cases.push_back ({group, "1000 process calls of 2000 samples (over the prepared 512)", none,
                      [] (CaseContext& ctx) { countAllocations (ctx, Load::longerThanPrepared); }});
}
