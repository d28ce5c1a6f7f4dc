// What already held before: odd sample rates, empty and over-long blocks, null channel lists,
// double precision, and a clean run as the control of the comparisons themselves.

#include "CaseTable.h"
#include "HostileCall.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Sets the odd rate on a session that is not yet active, then activates and renders 4096 samples,
// which is eight blocks of 512. The result of setup is deliberately unused: the plug-in may refuse
// the rate or take it, and the output has to be finite in both cases.
void oddSampleRate (CaseContext& ctx, double rate)
{
    SessionConfig config;
    // VST 3 expects setupProcessing while the component is inactive, so the session must not
    // activate itself before the odd rate is set.
    config.activateAtStart = false;
    hostileCall (
        ctx, Expect::finiteOutput,
        [&] (PluginSession& session)
        {
            ctx.step ("setupProcessing (" + std::to_string (rate) + " Hz)");
            session.setup (rate, 512);
            session.activate();
            session.renderSine (4096, 512);
            checkFinite (ctx, session.rendered(), "the output at that rate");
        },
        config);
}

// Sends a single altered process call into a session that is already running. The change is a
// plain function pointer, so the lambdas passed in cannot capture and have to work on the block
// and the process data alone.
void oddProcess (CaseContext& ctx, Expect expect, const std::string& text,
                 void (*change) (StereoBlock&, ProcessData&))
{
    hostileCall (ctx, expect,
                 [&] (PluginSession& session)
                 {
                     // Two ordinary blocks come first, so the altered call meets a plug-in with
                     // running state and not a freshly started one.
                     session.renderSine (1024, 512);
                     auto& block = session.block();
                     auto& data = block.prepare (512, session.sinePosition());
                     data.processContext = &session.processContext();
                     // Has to come after prepare and the context assignment, so that nothing fills
                     // the altered fields in again before process is called.
                     change (block, data);
                     ctx.step ("process with " + text);
                     // The return value is not checked. The case is judged by the output samples
                     // here and by the checks hostileCall makes afterwards.
                     session.processor->process (data);
                     // Each output sample is either written (then finite) or left as the canary.
                     const auto canary = StereoBlock::canary();
                     for (const auto& channel : block.out)
                         for (const auto sample : channel)
                             if (!std::isfinite (sample) &&
                                 std::memcmp (&sample, &canary, sizeof (float)) != 0)
                             {
                                 ctx.fail ("the output holds a non-finite sample");
                                 // Leaves only the lambda, so one bad sample gives one message and
                                 // not one for each sample, and hostileCall still goes on to its
                                 // aftermath checks.
                                 return;
                             }
                 });
}

// Renders the same 3000 samples twice, in blocks of 512 and as one block, and compares the bits.
// As 3000 is 5 x 512 + 440, the clean run does not end on a full block. Both sessions live in one
// module, which is why this does not go through hostileCall.
void overLongBlock (CaseContext& ctx)
{
    PluginModule module (ctx.libraryPath());
    PluginSession clean (module, ctx);
    clean.renderSine (3000, 512);
    PluginSession session (module, ctx);
    ctx.step ("process of one 3000-sample block, 512 prepared");
    session.renderSine (3000, 3000);
    checkSameBits (ctx, session.rendered(), clean.rendered(), "a 3000-sample block against blocks of 512");
    checkAftermath (ctx, module, session, SessionConfig{}, Expect::finiteOutput);
}

// Checks that two answers agree, not that double precision is supported. Yes with a successful
// setup passes, and so does no with a refused one; the two mixed outcomes fail, each with its own
// message.
void doublePrecision (CaseContext& ctx)
{
    SessionConfig config;
    config.activateAtStart = false;
    hostileCall (
        ctx, Expect::sameAsClean,
        [&] (PluginSession& session)
        {
            const auto can = session.processor->canProcessSampleSize (kSample64);
            ctx.step ("setupProcessing (kSample64)");
            const auto result = session.setup (config.sampleRate, config.maxBlock, kSample64);
            if (can == kResultTrue && result != kResultOk)
                ctx.fail ("canProcessSampleSize says kSample64 works, setupProcessing gave " +
                          resultName (result));
            if (can != kResultTrue && result == kResultOk)
                ctx.fail ("canProcessSampleSize refuses kSample64, setupProcessing took it");
            // Puts the session back on the default sample size after kSample64 was taken, so that
            // the checks after this lambda do not run on a 64-bit setup.
            if (can == kResultTrue && result == kResultOk)
                session.setup (config.sampleRate, config.maxBlock);
        },
        config);
}
} // namespace

void addHoldingCases (CaseList& cases)
{
    const std::string group = "holds";
    // The empty call leaves just the comparison with a clean session. If this case fails, a
    // failing sameAsClean elsewhere says nothing about the hostile call, because two untouched
    // instances already differ.
    cases.push_back ({group, "nothing hostile (control)", "a second instance gives the same bits",
                      [] (CaseContext& ctx)
                      { hostileCall (ctx, Expect::sameAsClean, [] (PluginSession&) {}); }});

    // Zero and NaN spoil a division by the rate, a negative rate turns signs around, and 1e9 is
    // finite but may overflow sizes or coefficients derived from it.
    const std::pair<double, const char*> rates[] = {
        {0.0, "0"},
        {-48000.0, "-48000"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {1e9, "1e9"},
    };
    for (const auto& [rate, name] : rates)
        cases.push_back ({group, std::string ("setupProcessing sampleRate=") + name, "finite output",
                          [rate = rate] (CaseContext& ctx) { oddSampleRate (ctx, rate); }});

    cases.push_back ({group, "process numSamples=0", "changes nothing",
                      [] (CaseContext& ctx)
                      {
                          // The block is prepared with 512 samples and only the count is set to
                          // zero, so the buffers stay valid. The expectation is sameAsClean,
                          // stricter than for the null pointer cases, because a block without
                          // samples must not move the plug-in's state on.
                          oddProcess (ctx, Expect::sameAsClean, "numSamples = 0",
                                      [] (StereoBlock&, ProcessData& d) { d.numSamples = 0; });
                      }});
    cases.push_back ({group, "process numSamples=3000 (over the prepared 512)",
                      "the same bits as in blocks of 512", overLongBlock});
    cases.push_back ({group, "process with a null input channel list", "no crash, finite output",
                      [] (CaseContext& ctx)
                      {
                          oddProcess (ctx, Expect::finiteOutput, "inputs[0].channelBuffers32 = nullptr",
                                      [] (StereoBlock&, ProcessData& d)
                                      { d.inputs[0].channelBuffers32 = nullptr; });
                      }});
    cases.push_back ({group, "process with a null output channel list", "no crash, finite output",
                      [] (CaseContext& ctx)
                      {
                          oddProcess (ctx, Expect::finiteOutput, "outputs[0].channelBuffers32 = nullptr",
                                      [] (StereoBlock&, ProcessData& d)
                                      { d.outputs[0].channelBuffers32 = nullptr; });
                      }});
    cases.push_back ({group, "process with a null output channel", "no crash, finite output",
                      [] (CaseContext& ctx)
                      {
                          // Only the second pointer in the list is cleared, so the list itself and
                          // the left channel stay usable, unlike in the case before, where the
                          // whole list is null.
                          oddProcess (ctx, Expect::finiteOutput, "the right output channel = nullptr",
                                      [] (StereoBlock& b, ProcessData&) { b.outChannels[1] = nullptr; });
                      }});
    cases.push_back ({group, "process with no buses at all", "no crash",
                      [] (CaseContext& ctx)
                      {
                          oddProcess (ctx, Expect::finiteOutput, "numInputs = numOutputs = 0, null bus lists",
                                      [] (StereoBlock&, ProcessData& d)
                                      {
                                          // Counts and pointers are cleared together, so the data
                                          // is consistent: the hostile part is the lack of buses,
                                          // not a count that promises a bus behind a null pointer.
                                          d.numInputs = d.numOutputs = 0;
                                          d.inputs = d.outputs = nullptr;
                                      });
                      }});
    cases.push_back ({group, "setupProcessing kSample64", "refused or taken as canProcessSampleSize says",
                      doublePrecision});
}
