#include "engine/CompressorCore.h"

#include <cmath>

void CompressorCore::prepare (const EngineSpec& spec, const StageSettings& newSettings)
{
    sampleRate = spec.sampleRate > 0.0 ? spec.sampleRate : 48000.0;
    gainTable.fill();
    configure (newSettings);
    reset();
}

void CompressorCore::configure (const StageSettings& newSettings)
{
    settings = newSettings;
    detectorMode = settings.detectorMode;
    programDependent = settings.programDependentRelease;
    saturating = settings.saturate;

    threshold = std::isfinite (settings.thresholdDb) ? settings.thresholdDb : -18.0f;
    maxDrive = std::isfinite (settings.maxDriveDb) ? std::max (settings.maxDriveDb, 0.0f) : 0.0f;
    curveExponent = std::max (1.0f, settings.driveCurveExponent);

    knee = std::max (0.0f, settings.kneeDb);
    hardKnee = knee <= 0.0f;
    halfKnee = knee * 0.5f;

    lowRatio = std::max (1.0f, settings.ratioLow);
    highRatio = std::max (lowRatio, settings.ratioHigh);
    ratioRange = highRatio - lowRatio;
    ratioVaries = ratioRange > 1e-6f;
    invRatioSpan = 1.0f / std::max (0.001f, settings.ratioSpanDb);

    kneeStart = threshold - halfKnee;
    kneeEnd = halfKnee + threshold;
    kneeFactor = hardKnee ? 0.0f : 0.5f / knee;

    lowSlope = 1.0f - 1.0f / lowRatio;

    releaseFast = std::max (0.0f, settings.releaseMs);
    releaseMid = std::max (0.0f, settings.releaseMidMs);
    releaseRange = std::max (releaseMid, settings.releaseSlowMs) - releaseMid;
    invHoldRange = 1.0f / std::max (0.001f, settings.holdRangeDb);

    makeupFraction = std::max (settings.makeupShare, 0.0f);
    satAmount = std::max (0.0f, settings.saturationAmount);
    satLimit = std::max (0.0f, settings.saturationLimit);
    rmsBlend = std::max (0.0f, settings.rmsWeight);
    peakBlend = std::max (0.0f, settings.peakWeight);
    blendNorm = 1.0f / std::max (1e-6f, peakBlend + rmsBlend);

    if (std::abs (curveExponent - 1.0f) < 1e-6f)
        driveCurve = DriveCurve::linear;
    else if (std::abs (curveExponent - 2.0f) < 1e-6f)
        driveCurve = DriveCurve::square;
    else
        driveCurve = DriveCurve::power;

    variant = CoreVariant::generic;
    if (detectorMode == DetectorMode::blend && programDependent && !saturating)
        variant = CoreVariant::variMu;
    else if (detectorMode == DetectorMode::peak && programDependent && !saturating)
        variant = CoreVariant::opto;
    else if (detectorMode == DetectorMode::peak && !programDependent && saturating)
        variant = CoreVariant::fet;

    rmsCoef = onePoleCoefficient (settings.rmsWindowMs, sampleRate);
    peakCoef = onePoleCoefficient (settings.peakDecayMs, sampleRate);
    holdCoef = onePoleCoefficient (settings.holdDecayMs, sampleRate);
    makeupCoef = onePoleCoefficient (settings.makeupSmoothingMs, sampleRate);
    attackCoef = onePoleCoefficient (settings.attackMs, sampleRate);
    releaseCoef = onePoleCoefficient (releaseFast, sampleRate);
    driveAmount = -1.0f;
    driveDb = 0.0f;
    lastReleaseMs = -1.0f;
    lastReleaseCoef = 0.0f;
    quickCoefficient.prepare (sampleRate);

    idleCoef = sampleRate > 0.0 ? static_cast<float> (std::exp (-1.0 / (sampleRate * 0.01))) : 0.0f;
}

void CompressorCore::reset()
{
    meanSquare = 0.0f;
    peakEnv = 0.0f;
    reductionDb = 0.0f;
    holdDb = 0.0f;
    makeupDb = 0.0f;
    detectorEnv = 0.0f;
    detectorInput = 0.0f;
    levelDb = -120.0f;
    reductionOutDb = 0.0f;
    makeupOutDb = 0.0f;
}
