#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Builders of component state blobs, sound and hostile: the plug-in's XML block ("VC2!", the
// text's length, the text, a zero byte) and the trailer JUCE's wrapper appends (a zero word,
// its private tree, the tree's size, "JUCEPrivateData").

juce::MemoryBlock fromHex (const char* hex);
juce::String toHex (const juce::MemoryBlock& blob);
juce::MemoryBlock bytesOf (const juce::String& text);
juce::MemoryBlock concatenated (const juce::MemoryBlock& first, const juce::MemoryBlock& second);

// The XML block around text, with its true length.
juce::MemoryBlock xmlBlock (const juce::MemoryBlock& text);
juce::MemoryBlock xmlBlock (const juce::String& text);
// The same with any length field, and the terminating zero byte or not.
juce::MemoryBlock xmlBlockClaiming (const juce::MemoryBlock& text, std::uint32_t claimedLength,
                                    bool terminated);

// The length of the XML text a block's length field gives (0 when the block has no header).
std::uint32_t claimedTextLength (const juce::MemoryBlock& block);
// The state without the wrapper's trailer (the whole blob when it has none).
juce::MemoryBlock withoutTrailer (const juce::MemoryBlock& blob);

// state followed by the wrapper's trailer around tree; the size field may be given.
juce::MemoryBlock withTrailer (const juce::MemoryBlock& state, const juce::MemoryBlock& tree);
juce::MemoryBlock withTrailerClaiming (const juce::MemoryBlock& state, const juce::MemoryBlock& tree,
                                       std::uint64_t claimedTreeSize);

// The private tree as the wrapper writes it.
juce::MemoryBlock bypassTree (bool bypassed);
// Private trees whose counts or depth are hostile.
juce::MemoryBlock treeNestedDeep (int depth);
juce::MemoryBlock treeClaimingProperties (std::uint32_t count);
juce::MemoryBlock treeWithArrayClaiming (std::uint32_t elements);
juce::MemoryBlock treeClaimingChildren (std::uint32_t count);

// "<PARAMETERS>" with depth levels of elements nested inside it.
juce::String xmlNestedInParameters (int depth);
