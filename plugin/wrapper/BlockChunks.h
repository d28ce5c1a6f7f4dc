#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace VelaWrapper
{
// JUCE's VST3 wrapper copies each host block into buffers sized for the largest block the host
// announced. A host that then sends a longer block would overrun them, so such a block is run as
// consecutive chunks of at most the prepared length: each chunk is the host's ProcessData with
// every channel pointer moved on by the chunk's offset. The pointer tables are fixed members, so
// running chunks allocates nothing on the audio thread. Parameter changes and events stay with the
// wrapper's handling of the whole block (it applies them once, before the audio).
class BlockChunks
{
public:
    static constexpr int maxBuses = 16;
    static constexpr int maxChannels = 64;

    // Calls processChunk (Steinberg::Vst::ProcessData&) once per chunk, in order. Returns false
    // without calling it when chunkLength is below 1, the block's length is negative, or its
    // buses need more entries than the tables have.
    template <typename ProcessChunk>
    bool run (const Steinberg::Vst::ProcessData& block, int chunkLength, bool doublePrecision,
              ProcessChunk&& processChunk)
    {
        if (chunkLength < 1 || block.numSamples < 0 || !fits (block.inputs, block.numInputs) ||
            !fits (block.outputs, block.numOutputs))
            return false;

        for (std::int64_t offset = 0; offset < block.numSamples; offset += chunkLength)
        {
            Steinberg::Vst::ProcessData chunk = block;
            chunk.numSamples = static_cast<Steinberg::int32> (
                std::min<std::int64_t> (chunkLength, block.numSamples - offset));
            chunk.inputs = shift (block.inputs, block.numInputs, offset, doublePrecision, inputTables);
            chunk.outputs = shift (block.outputs, block.numOutputs, offset, doublePrecision, outputTables);
            processChunk (chunk);
        }
        return true;
    }

private:
    static bool fits (const Steinberg::Vst::AudioBusBuffers* buses, Steinberg::int32 count)
    {
        if (buses == nullptr || count <= 0)
            return true;
        if (count > maxBuses)
            return false;
        int channels = 0;
        for (Steinberg::int32 i = 0; i < count; ++i)
        {
            if (buses[i].numChannels < 0)
                return false;
            if (buses[i].channelBuffers32 != nullptr)
                channels += buses[i].numChannels;
            if (channels > maxChannels)
                return false;
        }
        return true;
    }

    // The channel pointers of one direction's buses, each moved on by offset.
    struct Tables
    {
        std::array<Steinberg::Vst::AudioBusBuffers, maxBuses> buses{};
        std::array<Steinberg::Vst::Sample32*, maxChannels> channels32{};
        std::array<Steinberg::Vst::Sample64*, maxChannels> channels64{};
    };

    static Steinberg::Vst::AudioBusBuffers* shift (Steinberg::Vst::AudioBusBuffers* buses,
                                                   Steinberg::int32 count, std::int64_t offset,
                                                   bool doublePrecision, Tables& tables)
    {
        if (buses == nullptr || count <= 0)
            return buses;

        std::size_t next = 0;
        for (Steinberg::int32 i = 0; i < count; ++i)
        {
            Steinberg::Vst::AudioBusBuffers& bus = tables.buses[static_cast<std::size_t> (i)];
            bus = buses[i];
            if (buses[i].channelBuffers32 == nullptr)
                continue;

            const auto channels = static_cast<std::size_t> (buses[i].numChannels);
            if (doublePrecision)
                bus.channelBuffers64 =
                    shiftChannels (buses[i].channelBuffers64, channels, offset, tables.channels64, next);
            else
                bus.channelBuffers32 =
                    shiftChannels (buses[i].channelBuffers32, channels, offset, tables.channels32, next);
            next += channels;
        }
        return tables.buses.data();
    }

    template <typename Sample>
    static Sample** shiftChannels (Sample* const* from, std::size_t count, std::int64_t offset,
                                   std::array<Sample*, maxChannels>& table, std::size_t first)
    {
        for (std::size_t c = 0; c < count; ++c)
            table[first + c] = from[c] == nullptr ? nullptr : from[c] + offset;
        return table.data() + first;
    }

    Tables inputTables;
    Tables outputTables;
};
} // namespace VelaWrapper
