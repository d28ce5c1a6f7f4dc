/*
 * Builds the constant settings for the three compressor stages, which the engine hands to them in
 * its prepare call. Each function assigns every field of the record, so changing a default in
 * StageSettings does not alter these voicings. Each stage keeps its own copy, so edited values
 * only arrive through prepare.
 */
#include "engine/StagePresets.h"

StageSettings variMuStageSettings()
{
    StageSettings s;
    // The blend mode goes with the two detector weights below, 0.7 RMS and 0.3 peak, which add up
    // to 1.
    s.detectorMode = DetectorMode::blend;
    s.peakDecayMs = 5.0f;
    s.rmsWindowMs = 10.0f;
    s.attackMs = 0.3f;
    s.releaseMs = 325.0f;
    s.releaseMidMs = 325.0f;
    s.releaseSlowMs = 4500.0f;
    s.holdDecayMs = 1250.0f;
    s.holdRangeDb = 8.0f;
    s.thresholdDb = -15.0f;
    s.maxDriveDb = 10.0f;
    s.driveCurveExponent = 2.2f;
    s.kneeDb = 12.0f;
    s.ratioLow = 2.0f;
    s.ratioHigh = 3.0f;
    s.ratioSpanDb = 6.0f;
    s.makeupShare = 0.6f;
    s.makeupSmoothingMs = 250.0f;
    s.programDependentRelease = true;
    s.saturate = false;
    s.saturationAmount = 0.0f;
    s.saturationLimit = 2.0f;
    s.rmsWeight = 0.7f;
    s.peakWeight = 0.3f;
    return s;
}

// Has the slowest attack of the three and equal low and high ratios, so the ratio span has no
// difference to cover.
StageSettings optoStageSettings()
{
    StageSettings s;
    s.detectorMode = DetectorMode::peak;
    s.peakDecayMs = 8.0f;
    s.rmsWindowMs = 0.0f;
    s.attackMs = 10.0f;
    s.releaseMs = 60.0f;
    s.releaseMidMs = 1500.0f;
    s.releaseSlowMs = 6000.0f;
    s.holdDecayMs = 1500.0f;
    s.holdRangeDb = 12.0f;
    s.thresholdDb = -14.0f;
    s.maxDriveDb = 10.0f;
    s.driveCurveExponent = 2.0f;
    s.kneeDb = 6.0f;
    s.ratioLow = 3.0f;
    s.ratioHigh = 3.0f;
    s.ratioSpanDb = 6.0f;
    s.makeupShare = 0.75f;
    s.makeupSmoothingMs = 350.0f;
    s.programDependentRelease = true;
    s.saturate = false;
    s.saturationAmount = 0.0f;
    s.saturationLimit = 2.0f;
    s.rmsWeight = 0.0f;
    s.peakWeight = 1.0f;
    return s;
}

// Combines the shortest attack, the highest ratio and the narrowest knee. It is the only stage
// with saturation switched on, and its three release times are equal, matching the disabled
// program-dependent release.
StageSettings fetStageSettings()
{
    StageSettings s;
    s.detectorMode = DetectorMode::peak;
    s.peakDecayMs = 2.0f;
    s.rmsWindowMs = 0.0f;
    s.attackMs = 0.2f;
    s.releaseMs = 80.0f;
    s.releaseMidMs = 80.0f;
    s.releaseSlowMs = 80.0f;
    s.holdDecayMs = 80.0f;
    s.holdRangeDb = 12.0f;
    s.thresholdDb = -11.0f;
    s.maxDriveDb = 11.0f;
    s.driveCurveExponent = 2.0f;
    s.kneeDb = 2.0f;
    s.ratioLow = 20.0f;
    s.ratioHigh = 20.0f;
    s.ratioSpanDb = 6.0f;
    s.makeupShare = 0.5f;
    s.makeupSmoothingMs = 150.0f;
    s.programDependentRelease = false;
    s.saturate = true;
    s.saturationAmount = 0.2f;
    s.saturationLimit = 2.0f;
    s.rmsWeight = 0.0f;
    s.peakWeight = 1.0f;
    return s;
}
