#pragma once

#include "ProcessorTestSupport.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Saved-state blocks for the state tests: saving, restoring, and the binary framing around any text.
namespace processor_test
{
inline const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

inline juce::MemoryBlock save (BrindleVelaDynAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void restore (BrindleVelaDynAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

inline uint32_t lengthField (const juce::MemoryBlock& block)
{
    uint32_t length = 0;
    std::memcpy (&length, static_cast<const char*> (block.getData()) + 4, 4);
    return juce::ByteOrder::swapIfBigEndian (length);
}

inline std::string xmlText (const juce::MemoryBlock& block)
{
    return std::string (static_cast<const char*> (block.getData()) + 8, lengthField (block));
}

// A block in the saved-state framing around any text: magic, length, text, zero byte.
inline juce::MemoryBlock frame (const std::string& text, int64_t length = -2, uint32_t magic = 0x21324356)
{
    const auto lengthValue =
        static_cast<uint32_t> (length == -2 ? static_cast<int64_t> (text.size()) : length);
    juce::MemoryBlock block;
    const uint32_t magicLe = juce::ByteOrder::swapIfBigEndian (magic);
    const uint32_t lengthLe = juce::ByteOrder::swapIfBigEndian (lengthValue);
    block.append (&magicLe, 4);
    block.append (&lengthLe, 4);
    block.append (text.data(), text.size());
    block.append ("", 1);
    return block;
}

inline std::string paramsXml (const std::string& root, const std::string& children)
{
    return declaration + " <" + root + ">" + children + "</" + root + ">";
}

// A set of values away from every default, one per parameter.
inline const std::map<std::string, float> valuesA = {
    {"input", 9.0f}, {"clean", 0.8f},     {"cleanActive", 0.0f}, {"opto", 0.6f},    {"optoActive", 0.0f},
    {"fet", 0.45f},  {"fetActive", 0.0f}, {"mix", 0.3f},         {"output", -4.5f},
};
inline const std::map<std::string, float> valuesB = {
    {"input", -3.0f}, {"clean", 0.1f},     {"cleanActive", 1.0f}, {"opto", 0.9f},   {"optoActive", 1.0f},
    {"fet", 0.7f},    {"fetActive", 1.0f}, {"mix", 0.65f},        {"output", 6.0f},
};

inline void setAll (BrindleVelaDynAudioProcessor& processor, const std::map<std::string, float>& values)
{
    for (const auto& [id, value] : values)
        setParameter (processor, id.c_str(), value);
}

inline std::vector<float> inIdOrder (const std::map<std::string, float>& values)
{
    std::vector<float> ordered;
    for (const char* id : allParameterIds())
        ordered.push_back (values.at (id));
    return ordered;
}

inline std::vector<std::uint32_t> allRawBits (const BrindleVelaDynAudioProcessor& processor)
{
    std::vector<std::uint32_t> bits;
    for (const float value : allRawValues (processor))
        bits.push_back (std::bit_cast<std::uint32_t> (value));
    return bits;
}

// Restores a block into a processor holding valuesB and checks that nothing changed: every
// raw value to the bit, and the tree that the next save writes.
inline void expectRefused (const juce::MemoryBlock& block)
{
    BrindleVelaDynAudioProcessor processor;
    setAll (processor, valuesB);
    const std::vector<std::uint32_t> before = allRawBits (processor);
    const juce::MemoryBlock treeBefore = save (processor);

    restore (processor, block);
    EXPECT_EQ (allRawBits (processor), before);
    EXPECT_EQ (save (processor), treeBefore);
}
} // namespace processor_test
