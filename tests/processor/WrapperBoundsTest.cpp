/*
 * Holds the wrapper to its limits on what a host may hand it: block lengths, bus counts and
 * pointers, view rectangles and scale factors. The tests call free functions of VelaWrapper with
 * plain values, so no plug-in has to be loaded. Many inputs sit right at the ends of int32 or
 * float, where plain arithmetic would wrap or NaN would slip past a comparison.
 */
#include "wrapper/EditorViewSize.h"
#include "wrapper/ProcessBounds.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using Steinberg::ViewRect;

TEST (WrapperBounds, APreparedBlockIsAtMostTheBound)
{
    EXPECT_EQ (VelaWrapper::preparedBlockLength (512), 512);
    EXPECT_EQ (VelaWrapper::preparedBlockLength (VelaWrapper::kMaxPreparedSamples),
               VelaWrapper::kMaxPreparedSamples);
    for (const int announced : {VelaWrapper::kMaxPreparedSamples + 1, 1 << 20, INT_MAX})
        EXPECT_EQ (VelaWrapper::preparedBlockLength (announced), VelaWrapper::kMaxPreparedSamples);
}

TEST (WrapperBounds, ProcessDataWithANegativeCountOrMissingBusesIsInvalid)
{
    float left[4] = {}, right[4] = {};
    float* channels[2] = {left, right};
    Steinberg::Vst::AudioBusBuffers in, out;
    for (auto* bus : {&in, &out})
    {
        bus->numChannels = 2;
        bus->channelBuffers32 = channels;
    }

    // The returned data points at in and out rather than holding copies, so a later change to
    // out.numChannels shows in every block.
    const auto block =
        [&] (Steinberg::int32 numSamples, Steinberg::int32 numInputs, Steinberg::int32 numOutputs)
    {
        Steinberg::Vst::ProcessData data;
        data.numSamples = numSamples;
        data.numInputs = numInputs;
        data.numOutputs = numOutputs;
        data.inputs = &in;
        data.outputs = &out;
        return data;
    };

    EXPECT_TRUE (VelaWrapper::hasValidCounts (block (4, 1, 1)));
    // Hosts may call process with no samples and no buses just to deliver parameter changes, so
    // this must pass.
    EXPECT_TRUE (VelaWrapper::hasValidCounts (block (0, 0, 0)));
    EXPECT_FALSE (VelaWrapper::hasValidCounts (block (-1, 1, 1)));
    EXPECT_FALSE (VelaWrapper::hasValidCounts (block (4, -1, 1)));
    EXPECT_FALSE (VelaWrapper::hasValidCounts (block (4, 1, INT_MIN)));

    auto withoutOutputs = block (4, 1, 1);
    withoutOutputs.outputs = nullptr;
    EXPECT_FALSE (VelaWrapper::hasValidCounts (withoutOutputs));
    // A null bus array is refused only while its count says there is something to read.
    withoutOutputs.numOutputs = 0;
    EXPECT_TRUE (VelaWrapper::hasValidCounts (withoutOutputs));

    out.numChannels = -1;
    EXPECT_FALSE (VelaWrapper::hasValidCounts (block (4, 1, 1)));
    out.channelBuffers32 = nullptr; // a channel count below zero is refused whatever the pointers
    EXPECT_FALSE (VelaWrapper::hasValidCounts (block (4, 1, 1)));
}

TEST (WrapperBounds, ViewRectanglesAnywhereInTheInt32Range)
{
    const ViewRect fixed (0, 0, 920, 420);
    // Only the size counts: 870 - (-50) is 920 and 427 - 7 is 420.
    EXPECT_TRUE (VelaWrapper::haveSameSize (fixed, ViewRect (-50, 7, 870, 427)));
    EXPECT_FALSE (VelaWrapper::haveSameSize (fixed, ViewRect (0, 0, 100000, 100000)));
    // Their differences overflow int32; these must compare unequal, not wrap to equal sizes.
    EXPECT_FALSE (VelaWrapper::haveSameSize (fixed, ViewRect (INT_MIN, INT_MIN, INT_MAX, INT_MAX)));
    // In 32 bits this width would wrap to -1, exactly the width of the second rectangle, and the
    // heights agree.
    EXPECT_FALSE (VelaWrapper::haveSameSize (ViewRect (INT_MIN, 0, INT_MAX, 420), ViewRect (0, 0, -1, 420)));

    ViewRect corner (10, 20, 0, 0);
    ASSERT_TRUE (VelaWrapper::resizeFromTopLeft (corner, 920, 420));
    EXPECT_TRUE (VelaWrapper::haveSameSize (corner, fixed));
    EXPECT_EQ (corner.left, 10);

    // The right edge would land 820 past INT_MAX; a refusal must leave the rectangle as it was.
    ViewRect nearTheEnd (INT_MAX - 100, 0, INT_MAX, 5);
    EXPECT_FALSE (VelaWrapper::resizeFromTopLeft (nearTheEnd, 920, 420));
    EXPECT_EQ (nearTheEnd.right, INT_MAX);
    EXPECT_EQ (nearTheEnd.bottom, 5);
}

TEST (WrapperBounds, OnlyFinitePositiveScaleFactorsUpToTheLargestAreUsable)
{
    for (const float factor : {1.0f, 1.5f, 0.25f, 4.0f, VelaWrapper::kMaxContentScale})
        EXPECT_TRUE (VelaWrapper::isUsableScaleFactor (factor)) << factor;
    // nextafter gives the very next float above the largest scale, so the bound itself is the last
    // value accepted.
    for (const float factor : {0.0f, -0.0f, -1.0f, NAN, INFINITY, -INFINITY, std::nextafter (VelaWrapper::kMaxContentScale, 100.0f), 1e9f})
        EXPECT_FALSE (VelaWrapper::isUsableScaleFactor (factor)) << factor;
}
