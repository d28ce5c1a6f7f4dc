#include "wrapper/ParameterInput.h"

#include "processor/StoredNumberText.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace VelaWrapper
{
std::optional<double> lastValueOf (Steinberg::Vst::IParamValueQueue& queue) noexcept
{
    // From the last point backwards: a real queue has a point per changed sample at most, and the
    // first point that carries a value ends the search.
    const Steinberg::int32 count = queue.getPointCount();
    if (count < 1)
        return std::nullopt;
    for (Steinberg::int32 index = count - 1; index >= 0; --index)
    {
        Steinberg::int32 offset = 0;
        Steinberg::Vst::ParamValue value = 0.0;
        if (queue.getPoint (index, offset, value) != Steinberg::kResultTrue)
            return std::nullopt;
        if (carriesAValue (value))
            return std::clamp (value, 0.0, 1.0);
    }
    return std::nullopt;
}

bool isReadableParameterText (const Steinberg::Vst::TChar* text)
{
    constexpr std::size_t longest = 127; // a String128 with its terminating zero
    if (text == nullptr)
        return false;
    std::size_t length = 0;
    while (text[length] != 0)
        if (++length > longest)
            return false;

    const juce::String given (
        juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
    const juce::String readable = withReadableExponent (given);
    if (readable != given)
        return false;
    const double number = given.getDoubleValue();
    return std::isfinite (number) && std::abs (number) <= std::numeric_limits<float>::max();
}
} // namespace VelaWrapper
