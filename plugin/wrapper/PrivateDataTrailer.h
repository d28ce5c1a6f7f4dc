#pragma once

#include <cstddef>
#include <optional>

// JUCE's VST3 wrapper ends every state it saves with a trailer of its own:
//
//   int64 0 | private tree (ValueTree::writeToStream) | int64 size of that tree | "JUCEPrivateData"
//
// The tree it writes holds one property, "Bypass". These checks run before the wrapper cuts the
// trailer off and reads the bypass from it: a saved state comes from disk, so every size and
// count in it is read as untrusted.
namespace VelaWrapper
{
// True when the block ends with the trailer's marker and its size field fits the bytes that are
// really there, with the zero word in front of the tree where the size puts it.
bool hasFittingPrivateTrailer (const char* data, std::size_t size) noexcept;

// The bypass flag, when the bytes are exactly the small tree the wrapper writes: the type
// "JUCEPrivateData", at most a few properties with single scalar values, "Bypass" among them,
// no children, nothing after it. Nothing for any other bytes. Reads each byte at most once and allocates
// nothing.
std::optional<bool> readPrivateBypass (const void* data, int size) noexcept;
} // namespace VelaWrapper
