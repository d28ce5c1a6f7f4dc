/*
 * Checks how host input is filtered before it reaches a parameter: values arriving in a change
 * queue, single numbers, and text. HostQueue plays the host's side and can claim a point count
 * that differs from the points it holds. The tables pair each input with the value that must come
 * out, where an empty optional means that the queue yields none.
 */
#include "wrapper/ParameterInput.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Steinberg::int32;
using Steinberg::tresult;
using Steinberg::Vst::ParamValue;

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// A host's change queue for one parameter. `claimedCount` stands in for a host that reports more
// points, or fewer, than it has.
struct HostQueue : Steinberg::Vst::IParamValueQueue
{
    std::vector<ParamValue> points;
    // When empty, getPointCount reports the true number of points.
    std::optional<int32> claimedCount;

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return 1; }
    int32 PLUGIN_API getPointCount() override
    {
        return claimedCount.value_or (static_cast<int32> (points.size()));
    }
    tresult PLUGIN_API getPoint (int32 index, int32& offset, ParamValue& value) override
    {
        // A failed call leaves offset and value unwritten, so the caller has to look at the result
        // before using either.
        if (index < 0 || index >= static_cast<int32> (points.size()))
            return Steinberg::kInvalidArgument;
        offset = index;
        value = points[static_cast<std::size_t> (index)];
        return Steinberg::kResultTrue;
    }
    tresult PLUGIN_API addPoint (int32, ParamValue, int32&) override { return Steinberg::kNotImplemented; }
    tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

// The text is passed as a zero-terminated pointer, so an empty string arrives as a pointer to its
// terminator and not as null.
bool readable (const std::u16string& text)
{
    return VelaWrapper::isReadableParameterText (
        reinterpret_cast<const Steinberg::Vst::TChar*> (text.c_str()));
}
} // namespace

TEST (ParameterInput, AQueueLeavesItsParameterAtItsLastPointThatCarriesAValue)
{
    // A trailing NaN is skipped in favour of the point before it, so 0.1, 0.6, NaN gives 0.6. A
    // point that cannot be fetched is treated differently: with five claimed and one held, the
    // result is empty and not 0.3.
    const struct
    {
        const char* what;
        std::vector<ParamValue> points;
        std::optional<int32> claimedCount;
        std::optional<double> expected;
    } cases[] = {
        {"one point", {0.25}, {}, 0.25},
        {"the last of several", {0.1, 0.2, 0.75}, {}, 0.75},
        {"NaN last", {0.1, 0.6, notANumber}, {}, 0.6},
        {"NaN only", {notANumber, notANumber}, {}, {}},
        {"beyond the ends, clamped", {0.5, infinity}, {}, 1.0},
        {"below zero, clamped", {-2.0}, {}, 0.0},
        {"no points", {}, {}, {}},
        {"a count of INT_MIN", {0.3}, INT_MIN, {}},
        {"a count of zero", {0.3}, 0, {}},
        {"more points claimed than it hands out", {0.3}, 5, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HostQueue queue;
        queue.points = c.points;
        queue.claimedCount = c.claimedCount;
        // NaN is unequal even to itself, so a NaN that slipped through would fail every row,
        // including those that expect no value.
        EXPECT_EQ (VelaWrapper::lastValueOf (queue), c.expected);
    }
}

TEST (ParameterInput, OnlyNaNCarriesNoValue)
{
    EXPECT_FALSE (VelaWrapper::carriesAValue (notANumber));
    // Values out of range and infinities count as values here, because lastValueOf clamps them:
    // infinity becomes 1.0 and -2.0 becomes 0.0.
    for (const double v : {0.0, 1.0, 0.5, -1.0, 2.0, infinity, -infinity})
        EXPECT_TRUE (VelaWrapper::carriesAValue (v)) << v;
}

TEST (ParameterInput, TextIsReadOnlyWhereJuceReadsItSafelyIntoAFiniteNumber)
{
    // Text without digits is accepted, and so are numbers far outside a parameter's range, as long
    // as they fit a float, whose largest value is about 3.4028e38. The last entry is 127
    // characters long, the longest that passes here.
    for (const std::u16string& text :
         std::vector<std::u16string>{u"0.5", u"-11.5 dB", u"  3", u"On", u"Off", u"", u"1e30", u"-3.4e38",
                                     u"0." + std::u16string (125, u'7')})
        EXPECT_TRUE (readable (text)) << std::string (text.begin(), text.end());

    // 4e38 is finite as a double but too large for a float. 1e-99999999999 is refused although its
    // value is practically zero, so the size of the exponent matters in both directions. The entry
    // with 126 sevens has 128 characters, one more than the longest accepted above.
    for (const std::u16string& text :
         std::vector<std::u16string>{u"nan", u"NaN dB", u" -nan", u"inf", u"-inf", u"Infinity", u"1e999",
                                     u"4e38", u"-1e39", u"1e99999999999", u"1e-99999999999",
                                     u"0." + std::u16string (126, u'7'), std::u16string (1 << 20, u'9')})
        EXPECT_FALSE (readable (text))
            << std::string (text.begin(), text.begin() + std::min<std::size_t> (text.size(), 20));

    EXPECT_FALSE (VelaWrapper::isReadableParameterText (nullptr));
}
