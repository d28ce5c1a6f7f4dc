// Class 9: absurd bus arrangements.

#include "CaseTable.h"
#include "HostileCall.h"

#include "pluginterfaces/vst/vstspeaker.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// The complement of a 64-bit zero: all 64 bits set, which read as one speaker per bit asks for 64
// channels on a single bus.
constexpr SpeakerArrangement everySpeaker = ~SpeakerArrangement{0};

// What one call passes. The counts stand apart from the vectors so that they can disagree with
// them, as in one stereo entry with a count of -1. The rows fill this by position, so the order of
// the fields matters.
struct Arrangement
{
    std::vector<SpeakerArrangement> inputs, outputs;
    int32 numIns = 1, numOuts = 1;
    // An empty vector's data() may or may not be null, so a null array has to be asked for
    // explicitly.
    bool nullInputs = false, nullOutputs = false;
};

// strict: exactly kResultFalse; otherwise any refusal (kResultFalse or kInvalidArgument).
void arrangement (CaseContext& ctx, Arrangement a, const std::string& text, bool strict)
{
    SessionConfig config;
    // VST 3 lets a host change bus arrangements only while the component is inactive.
    config.activateAtStart = false;
    hostileCall (
        ctx, Expect::sameAsClean,
        [&] (PluginSession& session)
        {
            const auto call = "setBusArrangements (" + text + ")";
            ctx.step (call);
            const auto result =
                session.processor->setBusArrangements (a.nullInputs ? nullptr : a.inputs.data(), a.numIns,
                                                       a.nullOutputs ? nullptr : a.outputs.data(), a.numOuts);
            // A loose case skips the check only for kInvalidArgument. Any other result must be
            // kResultFalse, so kResultOk fails in both modes, and kInvalidArgument fails a strict
            // one.
            if (strict || result != kInvalidArgument)
                ctx.expectResult (call, result, kResultFalse);
            // A refusal must leave both sides alone; checking each direction catches a call that
            // changed one bus before it refused.
            for (const auto direction : {kInput, kOutput})
            {
                // Starts as 0, which is not stereo, so a getBusArrangement that writes nothing
                // fails the check below instead of passing on a leftover value.
                SpeakerArrangement now = 0;
                session.processor->getBusArrangement (direction, 0, now);
                if (now != SpeakerArr::kStereo)
                    ctx.fail (std::string (direction == kInput ? "input" : "output") +
                              " bus arrangement is no longer stereo afterwards");
            }
        },
        config);
}
} // namespace

void addBusArrangementCases (CaseList& cases)
{
    const std::string group = "9 bus arrangements";
    cases.push_back (
        {group, "setBusArrangements, every speaker bit set both ways", "kResultFalse", [] (CaseContext& ctx) {
             arrangement (ctx, {{everySpeaker}, {everySpeaker}}, "every bit, every bit", true);
         }});
    // Only the input is absurd here; the valid stereo output must not get the call accepted.
    cases.push_back (
        {group, "setBusArrangements, every speaker bit set on the input", "kResultFalse",
         [] (CaseContext& ctx) {
             arrangement (ctx, {{everySpeaker}, {SpeakerArr::kStereo}}, "every bit, stereo", true);
         }});
    // The arrays really hold two entries each, so the counts are truthful and only the number of
    // buses is wrong.
    cases.push_back ({group, "setBusArrangements, two buses each way (one declared)", "kResultFalse",
                      [] (CaseContext& ctx)
                      {
                          arrangement (ctx,
                                       {{SpeakerArr::kStereo, SpeakerArr::kStereo},
                                        {SpeakerArr::kStereo, SpeakerArr::kStereo},
                                        2,
                                        2},
                                       "2 stereo buses, 2 stereo buses", true);
                      }});
    // Each array holds one valid entry, so the negative count is the only thing to refuse.
    cases.push_back ({group, "setBusArrangements, counts of -1", "refused",
                      [] (CaseContext& ctx)
                      {
                          arrangement (ctx, {{SpeakerArr::kStereo}, {SpeakerArr::kStereo}, -1, -1},
                                       "stereo with count -1, stereo with count -1", false);
                      }});
    cases.push_back (
        {group, "setBusArrangements, null arrays with a count of 1", "refused", [] (CaseContext& ctx) {
             arrangement (ctx, {{}, {}, 1, 1, true, true}, "nullptr with count 1, nullptr with count 1",
                          false);
         }});
    // A real, well-formed arrangement, unlike the rows above: it must be refused for not being
    // stereo, not for being malformed.
    cases.push_back (
        {"holds", "setBusArrangements, 5.1 both ways", "kResultFalse, stays stereo", [] (CaseContext& ctx) {
             arrangement (ctx, {{SpeakerArr::k51}, {SpeakerArr::k51}}, "5.1, 5.1", true);
         }});
}
