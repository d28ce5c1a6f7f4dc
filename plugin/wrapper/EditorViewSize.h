#pragma once

// The SDK's headers are not written for our warning flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include <pluginterfaces/gui/iplugview.h>
#pragma GCC diagnostic pop

#include <cmath>
#include <cstdint>
#include <limits>

// The editor has one size. A host may still hand its view any rectangle, with corners anywhere in
// the int32 range, and any scale factor; these checks do their arithmetic where it cannot overflow.
namespace VelaWrapper
{
inline std::int64_t widthOf (const Steinberg::ViewRect& r) noexcept
{
    return std::int64_t{r.right} - r.left;
}

inline std::int64_t heightOf (const Steinberg::ViewRect& r) noexcept
{
    return std::int64_t{r.bottom} - r.top;
}

inline bool haveSameSize (const Steinberg::ViewRect& a, const Steinberg::ViewRect& b) noexcept
{
    return widthOf (a) == widthOf (b) && heightOf (a) == heightOf (b);
}

// Gives the rectangle the size width x height at its top left corner. False, leaving it as it was,
// when the corner that gives lies outside the int32 range.
inline bool resizeFromTopLeft (Steinberg::ViewRect& r, int width, int height) noexcept
{
    const std::int64_t right = std::int64_t{r.left} + width;
    const std::int64_t bottom = std::int64_t{r.top} + height;
    constexpr std::int64_t largest = std::numeric_limits<Steinberg::int32>::max();
    if (right > largest || bottom > largest)
        return false;
    r.right = static_cast<Steinberg::int32> (right);
    r.bottom = static_cast<Steinberg::int32> (bottom);
    return true;
}

// The largest content scale the editor is drawn at. Displays reach about 5 (500 %); far above, the
// scaled window's pixel buffers run to gigabytes and its size leaves the int32 range.
constexpr float kMaxContentScale = 8.0f;

// A scale factor the editor can be drawn at: finite, above zero and at most kMaxContentScale.
inline bool isUsableScaleFactor (float factor) noexcept
{
    return std::isfinite (factor) && factor > 0.0f && factor <= kMaxContentScale;
}
} // namespace VelaWrapper
