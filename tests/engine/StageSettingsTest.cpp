/*
 * Pins the numbers in the stage presets and in a default-constructed StageSettings. Each table row
 * pairs a function that builds settings with a full set of expected values, and one test walks the
 * rows and compares member by member. A deliberate change to a preset therefore has to be made in
 * the table as well.
 */
#include "engine/StageSettings.h"
#include "engine/StagePresets.h"

#include <gtest/gtest.h>

namespace
{
struct PresetCase
{
    const char* name;
    StageSettings (*make)();
    // Filled by position, so the values follow the order in which StageSettings declares its
    // members. Reordering members there means reordering every row here.
    StageSettings expected;
};

// Wraps default construction in a function so that it fits the same pointer type as the presets.
StageSettings makeDefault()
{
    return StageSettings{};
}

// Written out member by member so that a swapped or mistyped member shows.
const PresetCase presetCases[] = {
    {"variMu",
     variMuStageSettings,
     {DetectorMode::blend,
      5.0f,
      10.0f,
      0.3f,
      325.0f,
      325.0f,
      4500.0f,
      1250.0f,
      8.0f,
      -15.0f,
      10.0f,
      2.2f,
      12.0f,
      2.0f,
      3.0f,
      6.0f,
      0.6f,
      250.0f,
      true,
      false,
      0.0f,
      2.0f,
      0.7f,
      0.3f}},
    {"opto",
     optoStageSettings,
     {DetectorMode::peak,
      8.0f,
      0.0f,
      10.0f,
      60.0f,
      1500.0f,
      6000.0f,
      1500.0f,
      12.0f,
      -14.0f,
      10.0f,
      2.0f,
      6.0f,
      3.0f,
      3.0f,
      6.0f,
      0.75f,
      350.0f,
      true,
      false,
      0.0f,
      2.0f,
      0.0f,
      1.0f}},
    {"fet",
     fetStageSettings,
     {DetectorMode::peak,
      2.0f,
      0.0f,
      0.2f,
      80.0f,
      80.0f,
      80.0f,
      80.0f,
      12.0f,
      -11.0f,
      11.0f,
      2.0f,
      2.0f,
      20.0f,
      20.0f,
      6.0f,
      0.5f,
      150.0f,
      false,
      true,
      0.2f,
      2.0f,
      0.0f,
      1.0f}},
    {"default",
     makeDefault,
     {DetectorMode::peak,
      5.0f,
      0.0f,
      10.0f,
      100.0f,
      100.0f,
      100.0f,
      250.0f,
      12.0f,
      -18.0f,
      24.0f,
      2.0f,
      6.0f,
      2.0f,
      2.0f,
      6.0f,
      0.0f,
      150.0f,
      false,
      false,
      0.0f,
      2.0f,
      1.0f,
      0.0f}},
};
} // namespace

TEST (StageSettings, EachPresetHoldsItsColumn)
{
    for (const auto& c : presetCases)
    {
        SCOPED_TRACE (c.name);
        const StageSettings s = c.make();
        const StageSettings& e = c.expected;
        // EXPECT rather than ASSERT lets one run list each member that differs, with the preset's
        // name from the trace.
        EXPECT_EQ (s.detectorMode, e.detectorMode);
        // Float members are compared exactly, without tolerance, so a difference in the last bit
        // fails.
        EXPECT_EQ (s.peakDecayMs, e.peakDecayMs);
        EXPECT_EQ (s.rmsWindowMs, e.rmsWindowMs);
        EXPECT_EQ (s.attackMs, e.attackMs);
        EXPECT_EQ (s.releaseMs, e.releaseMs);
        EXPECT_EQ (s.releaseMidMs, e.releaseMidMs);
        EXPECT_EQ (s.releaseSlowMs, e.releaseSlowMs);
        EXPECT_EQ (s.holdDecayMs, e.holdDecayMs);
        EXPECT_EQ (s.holdRangeDb, e.holdRangeDb);
        EXPECT_EQ (s.thresholdDb, e.thresholdDb);
        EXPECT_EQ (s.maxDriveDb, e.maxDriveDb);
        EXPECT_EQ (s.driveCurveExponent, e.driveCurveExponent);
        EXPECT_EQ (s.kneeDb, e.kneeDb);
        EXPECT_EQ (s.ratioLow, e.ratioLow);
        EXPECT_EQ (s.ratioHigh, e.ratioHigh);
        EXPECT_EQ (s.ratioSpanDb, e.ratioSpanDb);
        EXPECT_EQ (s.makeupShare, e.makeupShare);
        EXPECT_EQ (s.makeupSmoothingMs, e.makeupSmoothingMs);
        EXPECT_EQ (s.programDependentRelease, e.programDependentRelease);
        EXPECT_EQ (s.saturate, e.saturate);
        EXPECT_EQ (s.saturationAmount, e.saturationAmount);
        EXPECT_EQ (s.saturationLimit, e.saturationLimit);
        EXPECT_EQ (s.rmsWeight, e.rmsWeight);
        // A member added at the end of StageSettings would compile without a value in the rows and
        // go unchecked until it gets a line here.
        EXPECT_EQ (s.peakWeight, e.peakWeight);
    }
}
