/*
 * Builds and takes apart component states at byte level: an XML block with an eight-byte header,
 * and optionally a trailer that carries a serialised ValueTree and ends in a marker. The functions
 * that take a claimed length or count write it without comparing it with the content, so a blob
 * can announce more or less than it holds. The plain versions call them with the true size. Trees
 * are written either by JUCE itself or piece by piece in the same stream format.
 */
#include "StateBlobs.h"

#include <juce_data_structures/juce_data_structures.h>

#include <string>

namespace
{
// Serves both as the closing marker and as the type of the tree in the trailer. The array includes
// a terminating zero, so its length in a blob is sizeof minus one, 15 bytes.
const char trailerMarker[] = "JUCEPrivateData";

// OutputStream::writeCompressedInt, written by hand so that any count can be claimed.
void writeCount (juce::MemoryOutputStream& out, std::uint32_t value)
{
    // One byte tells how many value bytes follow, lowest first: 300 is written as 2, 0x2c, 0x01.
    // Zero has no value bytes and becomes a single 0.
    std::uint8_t bytes[4] = {};
    std::uint8_t used = 0;
    for (std::uint32_t rest = value; rest > 0; rest >>= 8)
        bytes[used++] = static_cast<std::uint8_t> (rest & 0xff);
    out.writeByte (static_cast<char> (used));
    out.write (bytes, used);
}

// Writes only the beginning of a tree. For a complete one the caller must add the announced
// properties and then a child count.
void writeTreeStart (juce::MemoryOutputStream& out, const char* type, std::uint32_t properties)
{
    out.writeString (type);
    writeCount (out, properties);
}
} // namespace

juce::MemoryBlock fromHex (const char* hex)
{
    juce::MemoryBlock block;
    block.loadFromHexString (hex);
    return block;
}

juce::String toHex (const juce::MemoryBlock& blob)
{
    return juce::String::toHexString (blob.getData(), static_cast<int> (blob.getSize()), 0);
}

juce::MemoryBlock bytesOf (const juce::String& text)
{
    return {text.toRawUTF8(), text.getNumBytesAsUTF8()};
}

juce::MemoryBlock concatenated (const juce::MemoryBlock& first, const juce::MemoryBlock& second)
{
    juce::MemoryBlock joined (first);
    joined.append (second.getData(), second.getSize());
    return joined;
}

juce::MemoryBlock xmlBlockClaiming (const juce::MemoryBlock& text, std::uint32_t claimedLength,
                                    bool terminated)
{
    juce::MemoryOutputStream out;
    // The header is four fixed characters and the length as a little-endian integer, so the text
    // starts at byte 8.
    out.write ("VC2!", 4);
    out.writeInt (static_cast<int> (claimedLength));
    out.write (text.getData(), text.getSize());
    if (terminated)
        out.writeByte (0);
    return out.getMemoryBlock();
}

juce::MemoryBlock xmlBlock (const juce::MemoryBlock& text)
{
    return xmlBlockClaiming (text, static_cast<std::uint32_t> (text.getSize()), true);
}

juce::MemoryBlock xmlBlock (const juce::String& text)
{
    return xmlBlock (bytesOf (text));
}

std::uint32_t claimedTextLength (const juce::MemoryBlock& block)
{
    // A block too short for the header has no length to read and counts as claiming 0.
    if (block.getSize() < 8)
        return 0;
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + 4);
}

// Reads the trailer from the end: marker (15 bytes), tree size (8), the tree, and 8 zero bytes
// before it. With a state of 100 bytes and a tree of 20 the blob has 151 bytes, and 151 - 15 - 16
// - 20 gives 100 again. A blob without a fitting trailer comes back whole.
juce::MemoryBlock withoutTrailer (const juce::MemoryBlock& blob)
{
    const size_t marker = sizeof (trailerMarker) - 1;
    const auto* bytes = static_cast<const char*> (blob.getData());
    if (blob.getSize() < marker + 16 ||
        std::memcmp (bytes + blob.getSize() - marker, trailerMarker, marker) != 0)
        return blob;
    const juce::uint64 treeSize = juce::ByteOrder::littleEndianInt64 (bytes + blob.getSize() - marker - 8);
    // A claimed size larger than what is left would make the unsigned subtraction below wrap
    // around.
    if (treeSize > blob.getSize() - marker - 16)
        return blob;
    return {bytes, blob.getSize() - marker - 16 - static_cast<size_t> (treeSize)};
}

juce::MemoryBlock withTrailerClaiming (const juce::MemoryBlock& state, const juce::MemoryBlock& tree,
                                       std::uint64_t claimedTreeSize)
{
    juce::MemoryOutputStream out;
    out.write (state.getData(), state.getSize());
    // These eight zero bytes and the eight of the size field are the 16 that withoutTrailer takes
    // off besides the tree and the marker.
    out.writeInt64 (0);
    out.write (tree.getData(), tree.getSize());
    out.writeInt64 (static_cast<juce::int64> (claimedTreeSize));
    out.write (trailerMarker, sizeof (trailerMarker) - 1);
    return out.getMemoryBlock();
}

juce::MemoryBlock withTrailer (const juce::MemoryBlock& state, const juce::MemoryBlock& tree)
{
    return withTrailerClaiming (state, tree, tree.getSize());
}

juce::MemoryBlock bypassTree (bool bypassed)
{
    juce::ValueTree tree (trailerMarker);
    tree.setProperty ("Bypass", juce::var (bypassed), nullptr);
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

// Each level is the only child of the one above, so nothing follows a child and the single 0 at
// the end closes the innermost level. The bytes are written in a loop, so the depth costs no stack
// here.
juce::MemoryBlock treeNestedDeep (int depth)
{
    juce::MemoryOutputStream out;
    writeTreeStart (out, trailerMarker, 0);
    for (int level = 0; level < depth; ++level)
    {
        writeCount (out, 1); // one child, which is the next level
        writeTreeStart (out, "a", 0);
    }
    writeCount (out, 0);
    return out.getMemoryBlock();
}

// Whatever the count says, one property follows: its name, a size of 1 and the type byte. The
// stream ends there, without a child count.
juce::MemoryBlock treeClaimingProperties (std::uint32_t count)
{
    juce::MemoryOutputStream out;
    writeTreeStart (out, trailerMarker, count);
    out.writeString ("Bypass");
    writeCount (out, 1);
    out.writeByte (2); // true
    return out.getMemoryBlock();
}

juce::MemoryBlock treeWithArrayClaiming (std::uint32_t elements)
{
    juce::MemoryOutputStream out;
    writeTreeStart (out, trailerMarker, 1);
    out.writeString ("Bypass");
    // The size covers the type byte and an element count that takes five bytes, as it does from
    // 0x01000000 upwards. The 0 written last is then the tree's child count.
    writeCount (out, 6);
    out.writeByte (7); // array
    writeCount (out, elements);
    writeCount (out, 0);
    return out.getMemoryBlock();
}

// One empty child follows, whatever count is claimed.
juce::MemoryBlock treeClaimingChildren (std::uint32_t count)
{
    juce::MemoryOutputStream out;
    writeTreeStart (out, trailerMarker, 0);
    writeCount (out, count);
    writeTreeStart (out, "a", 0);
    writeCount (out, 0);
    return out.getMemoryBlock();
}

juce::String xmlNestedInParameters (int depth)
{
    // All opening tags come before all closing ones, so the text is well formed at any depth: 2
    // gives <a><a></a></a> inside PARAMETERS. A std::string knows its length, which keeps each
    // append cheap when the depth is large.
    std::string text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS>");
    for (int level = 0; level < depth; ++level)
        text += "<a>";
    for (int level = 0; level < depth; ++level)
        text += "</a>";
    text += "</PARAMETERS>";
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}
