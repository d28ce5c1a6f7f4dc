// Class 1: the block maximum a host announces in setupProcessing.

#include "AllocationCounter.h"
#include "CaseTable.h"
#include "HostileCall.h"

#include <climits>

using namespace Steinberg;

namespace
{
// The literal 8192 also stands in the messages and row texts below; change them together.
constexpr int32 boundSamples = 8192;
// More than two bounds and not a multiple of one: 20000 = 8192 + 8192 + 3616, so the reference
// render also has a short last block.
constexpr int32 longBlock = 20000;

// A maximum above the bound prepares the bound: setup allocates no more than for the bound itself,
// and a longer block gives the same bits as the same audio in blocks of the bound.
void largeMaximum (CaseContext& ctx, int32 maximum, const std::string& text)
{
    // Both sessions come from the same module: the first sets up with the bound and gives the
    // reference for allocation and audio, the second sets up with the maximum under test.
    PluginModule module (ctx.libraryPath());
    SessionConfig config;
    // Setup and activation are held back so that both can run inside the counted stretch below.
    config.setupAtStart = false;
    config.activateAtStart = false;

    PluginSession clean (module, ctx, config);
    AllocationCounter::start();
    const auto cleanResult = clean.setup (config.sampleRate, boundSamples);
    clean.activate();
    // Counting stops before expectResult, whose string arguments would otherwise add to the tally.
    const auto forBound = AllocationCounter::stop();
    ctx.expectResult ("setupProcessing (maxSamplesPerBlock = 8192)", cleanResult, kResultOk);
    clean.renderSine (longBlock, boundSamples);

    PluginSession session (module, ctx, config);
    // Reported before counting starts, since building this text may allocate as well.
    ctx.step ("setupProcessing (maxSamplesPerBlock = " + text + ")");
    AllocationCounter::start();
    const auto result = session.setup (config.sampleRate, maximum);
    session.activate();
    const auto forMaximum = AllocationCounter::stop();
    ctx.expectResult ("setupProcessing (maxSamplesPerBlock = " + text + ")", result, kResultOk);
    // Either figure above the reference fails the case, and equal ones pass. The number of calls
    // is not compared.
    if (forMaximum.largest > forBound.largest || forMaximum.bytes > forBound.bytes)
        ctx.fail ("it prepared for more than 8192 samples: setup and activation allocated " +
                  std::to_string (forMaximum.bytes) + " bytes (the largest block " +
                  std::to_string (forMaximum.largest) + "), against " + std::to_string (forBound.bytes) +
                  " (" + std::to_string (forBound.largest) + ") for a maximum of 8192");

    ctx.step ("process of one 20000-sample block");
    // The whole 20000 samples go in as one block, although the plug-in should have prepared only
    // 8192.
    session.renderSine (longBlock, longBlock);
    checkSameBits (ctx, session.rendered(), clean.rendered(), "a 20000-sample block against blocks of 8192");
    // Takes a default SessionConfig, not the one above with setup and activation switched off.
    checkAftermath (ctx, module, session, SessionConfig{}, Expect::finiteOutput);
}

// A maximum below 1 is refused and the setup before it stays in force (96 kHz, 512 samples; the
// refused call names 44.1 kHz, so taking any of it shows in the output).
void refusedMaximum (CaseContext& ctx, int32 maximum, const std::string& text)
{
    SessionConfig config;
    config.sampleRate = 96000.0;
    // VST 3 allows setupProcessing only while the component is inactive, so the session must not
    // be active when the refused call comes.
    config.activateAtStart = false;
    hostileCall (
        ctx, Expect::sameAsClean,
        [&] (PluginSession& session)
        {
            ctx.step ("setupProcessing (44100 Hz, maxSamplesPerBlock = " + text + ")");
            ctx.expectResult ("setupProcessing (maxSamplesPerBlock = " + text + ")",
                              session.setup (44100.0, maximum), kInvalidArgument);
        },
        config);
}
} // namespace

void addBlockMaximumCases (CaseList& cases)
{
    const std::string group = "1 block maximum";
    const std::string large = "kResultOk, prepares 8192, a 20000-sample block = the same in blocks of 8192";
    cases.push_back ({group, "setupProcessing maxSamplesPerBlock=INT_MAX", large,
                      [] (CaseContext& ctx) { largeMaximum (ctx, INT_MAX, "INT_MAX"); }});
    // The bound measured against itself: the second setup must not allocate more than the first
    // did, which also shows that the comparison holds without any clamping.
    cases.push_back ({"holds", "setupProcessing maxSamplesPerBlock=8192 (the bound itself)", large,
                      [] (CaseContext& ctx) { largeMaximum (ctx, boundSamples, "8192"); }});
    cases.push_back ({group, "setupProcessing maxSamplesPerBlock=1<<20", large,
                      [] (CaseContext& ctx) { largeMaximum (ctx, 1 << 20, "1<<20"); }});
    // One sample above the bound, the smallest maximum that has to be cut down.
    cases.push_back ({group, "setupProcessing maxSamplesPerBlock=8193", large,
                      [] (CaseContext& ctx) { largeMaximum (ctx, 8193, "8193"); }});

    // The three values below are the edge itself (0), the nearest negative, and INT_MIN, which has
    // no positive counterpart in int32, so code that negates it gains nothing.
    const std::string refused = "kInvalidArgument, the previous setup stays in force";
    cases.push_back ({group, "setupProcessing maxSamplesPerBlock=0", refused,
                      [] (CaseContext& ctx) { refusedMaximum (ctx, 0, "0"); }});
    cases.push_back ({group, "setupProcessing maxSamplesPerBlock=-1", refused,
                      [] (CaseContext& ctx) { refusedMaximum (ctx, -1, "-1"); }});
    cases.push_back ({group, "setupProcessing maxSamplesPerBlock=INT_MIN", refused,
                      [] (CaseContext& ctx) { refusedMaximum (ctx, INT_MIN, "INT_MIN"); }});
}
