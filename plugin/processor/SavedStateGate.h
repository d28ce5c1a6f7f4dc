#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// Saved state reaches us exactly as a project file kept it: cut short by a sync tool, damaged
// on disk, or made to hurt. JUCE's XML parser trusts its input (it reads past the end of a
// broken UTF-8 sequence, recurses once per level of nesting, and reads document types its own
// way), so expat, a parser made for hostile input, checks the text first.
namespace SavedStateGate
{
// Our own state is about 450 bytes at nesting depth 2; these leave room for far more.
inline constexpr std::size_t maxTextBytes = 16 * 1024;
inline constexpr int maxDepth = 8;
inline constexpr int maxAttributesPerElement = 64;

// Reads the XML of a state block as juce::AudioProcessor::getXmlFromBinary does: the magic,
// a positive length cut to the bytes present, the text ending at the first zero byte. JUCE
// parses the text only once expat has found it well-formed UTF-8 XML without a document type
// or processing instruction, within the bounds above and without two attributes of one element
// that JUCE's tree would give the same name; its result must then hold exactly the elements
// and attributes that expat saw. Returns null when the block is refused as a whole.
std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes);
} // namespace SavedStateGate
