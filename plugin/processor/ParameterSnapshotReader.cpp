/*
 * Turns the array of raw parameter pointers into one ParameterSnapshot purely by position: floats
 * are copied as loaded, switches go through a threshold.
 */
#include "processor/ParameterSnapshotReader.h"

namespace
{
float readFloatParameter (const std::atomic<float>* raw, float fallback) noexcept
{
    return raw != nullptr ? raw->load (std::memory_order_relaxed) : fallback;
}
} // namespace

bool readBoolParameter (const std::atomic<float>* raw, bool fallback) noexcept
{
    if (raw == nullptr)
        return fallback;
    return raw->load (std::memory_order_relaxed) >= 0.5f;
}

ParameterSnapshot readParameterSnapshot (const RawParameterValues& raw) noexcept
{
    // Default-constructed first, since each field's initial value serves as its own fallback
    // below. The indices must match the order in which the processor's constructor fills the
    // array.
    ParameterSnapshot s;
    s.cleanAmount = readFloatParameter (raw[0], s.cleanAmount);
    s.optoAmount = readFloatParameter (raw[1], s.optoAmount);
    s.fetAmount = readFloatParameter (raw[2], s.fetAmount);
    s.cleanActive = readBoolParameter (raw[3], s.cleanActive);
    s.optoActive = readBoolParameter (raw[4], s.optoActive);
    s.fetActive = readBoolParameter (raw[5], s.fetActive);
    s.inputGainDb = readFloatParameter (raw[6], s.inputGainDb);
    s.mix = readFloatParameter (raw[7], s.mix);
    s.outputGainDb = readFloatParameter (raw[8], s.outputGainDb);
    return s;
}
