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
    quietEnvelope = -1.0f;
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

void CompressorCore::updateDrive (float a) const
{
    driveAmount = a;
    driveDb = driveShape (a) * maxDrive;

    // Below the lower knee edge (the threshold for a hard knee) the static curve gives
    // exactly 0. The limit keeps a margin of 1e-4 in amplitude (close to 0.001 dB),
    // hundreds of times what the rounding of the logarithm and of drive + level can
    // move a level, so an envelope under it is under the edge in every bit pattern.
    // Below the logarithm's floor of 1e-12 every level reads as -240 dB instead, so the
    // limit is only used above that floor.
    const double edgeDb =
        static_cast<double> (hardKnee ? threshold : kneeStart) - static_cast<double> (driveDb);
    const double limit = std::pow (10.0, edgeDb / 20.0) * (1.0 - 1e-4);
    quietEnvelope =
        (lowSlope > 0.0f && std::isfinite (limit) && limit > 1e-11) ? static_cast<float> (limit) : -1.0f;
}
