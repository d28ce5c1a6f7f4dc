#pragma once

#include <cstdint>

// Which level the detector follows.
enum class DetectorMode : int32_t
{
    peak = 0,
    rms = 1,
    blend = 2,
};

// The constant record that turns a stage into one kind of compressor. Times are in
// milliseconds, levels in dB; the core clamps out-of-range values when it configures.
struct StageSettings
{
    DetectorMode detectorMode = DetectorMode::peak;
    float peakDecayMs = 5.0f;
    float rmsWindowMs = 0.0f;
    float attackMs = 10.0f;
    float releaseMs = 100.0f;
    float releaseMidMs = 100.0f;
    float releaseSlowMs = 100.0f;
    float holdDecayMs = 250.0f;
    float holdRangeDb = 12.0f;
    float thresholdDb = -18.0f;
    float maxDriveDb = 24.0f;
    float driveCurveExponent = 2.0f;
    float kneeDb = 6.0f;
    float ratioLow = 2.0f;
    float ratioHigh = 2.0f;
    float ratioSpanDb = 6.0f;
    float makeupShare = 0.0f;
    float makeupSmoothingMs = 150.0f;
    bool programDependentRelease = false;
    bool saturate = false;
    float saturationAmount = 0.0f;
    float saturationLimit = 2.0f;
    float rmsWeight = 1.0f;
    float peakWeight = 0.0f;
};
