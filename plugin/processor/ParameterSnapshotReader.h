#pragma once

#include "engine/ParameterSnapshot.h"

#include <array>
#include <atomic>
#include <cstddef>

// Pointers to the parameters' atomic raw values, in the field order of ParameterSnapshot:
// clean, opto, fet, cleanActive, optoActive, fetActive, input, mix, output. A null pointer
// stands for a parameter the tree does not hold.
inline constexpr std::size_t numSnapshotParameters = 9;
using RawParameterValues = std::array<const std::atomic<float>*, numSnapshotParameters>;

// A switch is on from 0.5 up; NaN compares false and so reads as off.
bool readBoolParameter (const std::atomic<float>* raw, bool fallback) noexcept;

// One relaxed load per field. Float values pass unchecked: the engine has its own
// fallbacks for non-finite values. A null pointer leaves the field at its default.
ParameterSnapshot readParameterSnapshot (const RawParameterValues& raw) noexcept;
