#pragma once

// The SDK's headers are not written for our warning flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#pragma GCC diagnostic pop

#include <algorithm>

// What a host's setup and process calls may ask of the wrapper.
namespace VelaWrapper
{
// The longest block the wrapper's buffers and the engine are prepared for. A host that announces
// more (offline renderers announce INT_MAX) gets this, and its longer blocks run in chunks of it
// (BlockChunks.h), with the same output as shorter blocks.
inline constexpr int kMaxPreparedSamples = 8192;

// The block length to prepare for an announced maximum: at most kMaxPreparedSamples. Zero and
// less pass unchanged (setupProcessing refuses them; initialize prepares the empty setup).
constexpr int preparedBlockLength (int announcedMaximum) noexcept
{
    return std::min (announcedMaximum, kMaxPreparedSamples);
}

// False when the block declares a negative count of samples, buses or channels, or buses
// without the array that holds them: the wrapper would walk memory by those counts.
inline bool hasValidCounts (const Steinberg::Vst::ProcessData& data) noexcept
{
    const auto busesAreValid = [] (const Steinberg::Vst::AudioBusBuffers* buses, Steinberg::int32 count)
    {
        if (count < 0 || (count > 0 && buses == nullptr))
            return false;
        return std::none_of (buses, buses + count, [] (const auto& bus) { return bus.numChannels < 0; });
    };
    return data.numSamples >= 0 && busesAreValid (data.inputs, data.numInputs) &&
           busesAreValid (data.outputs, data.numOutputs);
}
} // namespace VelaWrapper
