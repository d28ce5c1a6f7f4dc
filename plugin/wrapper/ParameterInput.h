#pragma once

// The SDK's headers are not written for our warning flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/vsttypes.h>
#pragma GCC diagnostic pop

#include <optional>

// What a host hands in for a parameter: a normalised value, the points of a change queue, or a
// text to read. Whatever carries no number (NaN), or a number no parameter can hold, must not reach
// a parameter: from there it would reach the saved state.
namespace VelaWrapper
{
// A normalised value the wrapper may clamp into [0, 1]: anything but NaN.
inline bool carriesAValue (double normalised) noexcept
{
    return normalised == normalised;
}

// The value a change queue leaves its parameter at: its last point that carries a value, clamped
// into [0, 1]. Nothing when the queue has no such point (a point count below one, points that fail
// to read, or NaN only), so the parameter keeps its value.
std::optional<double> lastValueOf (Steinberg::Vst::IParamValueQueue& queue) noexcept;

// True when the text is one JUCE's number reader reads safely into a finite number a parameter
// can hold (text without a number reads as 0). False for a null pointer, for text longer than a
// VST3 String128 (the longest a parameter's text can be), for "nan" and "inf", and for numbers
// beyond single precision ("1e999") or with exponents JUCE's reader would overflow on.
bool isReadableParameterText (const Steinberg::Vst::TChar* text);
} // namespace VelaWrapper
