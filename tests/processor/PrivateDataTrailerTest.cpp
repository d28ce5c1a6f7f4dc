/*
 * Tests the two functions that deal with JUCE's private data at the end of a saved state.
 * readPrivateBypass turns a serialised ValueTree into an optional bool, with nullopt for a
 * refusal; hasFittingPrivateTrailer decides whether a blob ends in a marker and a size field that
 * agree with the bytes before them. Input comes either from JUCE's own writer or from byte pieces
 * joined with operator+, which can claim counts and lengths that the writer would not produce.
 */
#include "wrapper/PrivateDataTrailer.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

Bytes written (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    const auto* data = static_cast<const std::uint8_t*> (out.getData());
    return {data, data + out.getDataSize()};
}

// The type held by the var decides how the value is serialised, so callers choose the encoding
// under test by passing a bool, an int, a double or a string.
juce::ValueTree privateTree (const juce::var& bypass)
{
    juce::ValueTree tree ("JUCEPrivateData");
    tree.setProperty ("Bypass", bypass, nullptr);
    return tree;
}

std::optional<bool> read (const Bytes& bytes)
{
    return VelaWrapper::readPrivateBypass (bytes.data(), static_cast<int> (bytes.size()));
}

Bytes operator+ (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

Bytes text (const char* s)
{
    // Two pointers in braces select the iterator-range constructor, since a pointer can't become a
    // byte in an initialiser list.
    return {s, s + std::strlen (s) + 1}; // with its NUL, as OutputStream::writeString writes it
}

const Bytes type = text ("JUCEPrivateData");
const Bytes bypassName = text ("Bypass");
const Bytes boolTrue = {1, 2};
} // namespace

// What JUCE's own writer makes of the trees the wrapper could have saved.
TEST (PrivateDataTrailer, ReadsTheTreesJuceWrites)
{
    EXPECT_EQ (read (written (privateTree (true))), std::optional<bool> (true));
    EXPECT_EQ (read (written (privateTree (false))), std::optional<bool> (false));
    EXPECT_EQ (read (written (privateTree (1))), std::optional<bool> (true));
    EXPECT_EQ (read (written (privateTree (0.0))), std::optional<bool> (false));
    // The low 32 bits of 2^40 are zero, so narrowing the value to an int before testing it would
    // give false.
    EXPECT_EQ (read (written (privateTree (juce::int64 (1) << 40))), std::optional<bool> (true));

    juce::ValueTree more = privateTree (true);
    more.setProperty ("Other", 3, nullptr);
    EXPECT_EQ (read (written (more)), std::optional<bool> (true));
}

TEST (PrivateDataTrailer, RefusesEveryOtherShape)
{
    juce::ValueTree withChild = privateTree (true);
    withChild.appendChild (juce::ValueTree ("a"), nullptr);
    juce::ValueTree withString = privateTree ("yes");
    juce::ValueTree otherType ("Other");
    otherType.setProperty ("Bypass", true, nullptr);
    const Bytes sound = written (privateTree (true));

    // Counts are in JUCE's compressed form: a byte giving the number of value bytes, with its top
    // bit as the sign, then the value with its lowest byte first. So 4, ff, ff, ff, 07 is
    // 0x07ffffff, or 2^27-1, and 0x81, 1 is -1. Such claims must be refused without reserving
    // memory or looping for them.
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"a child", written (withChild)},
        {"a string value", written (withString)},
        {"another type", written (otherType)},
        {"no Bypass", written (juce::ValueTree ("JUCEPrivateData"))},
        {"a byte after it", sound + Bytes{0}},
        {"cut short", Bytes (sound.begin(), sound.end() - 1)},
        {"type without its NUL", Bytes (type.begin(), type.end() - 1)},
        {"2^27-1 properties claimed",
         type + Bytes{4, 0xff, 0xff, 0xff, 0x07} + bypassName + boolTrue + Bytes{0}},
        {"a negative property count", type + Bytes{0x81, 1} + bypassName + boolTrue + Bytes{0}},
        {"five properties", type + Bytes{1, 5} + bypassName + boolTrue + bypassName + boolTrue + bypassName +
                                boolTrue + bypassName + boolTrue + bypassName + boolTrue + Bytes{0}},
        {"2^31-1 children claimed",
         type + Bytes{1, 1} + bypassName + boolTrue + Bytes{4, 0xff, 0xff, 0xff, 0x7f}},
        {"an array of 2^26-1 elements",
         type + Bytes{1, 1} + bypassName + Bytes{1, 6, 7, 4, 0xff, 0xff, 0xff, 0x03, 0}},
        {"a bool claiming 9 bytes", type + Bytes{1, 1} + bypassName + Bytes{1, 9, 2} + Bytes{0}},
        {"a count of five bytes", type + Bytes{5, 1, 0, 0, 0, 0} + Bytes{0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (read (c.bytes), std::nullopt) << c.what;
}

TEST (PrivateDataTrailer, FitsOnlyASizeFieldWithinTheBytesThere)
{
    const Bytes tree = written (privateTree (true));
    // Builds state, eight zero bytes, tree, the size as eight bytes from the lowest up, and the 15
    // marker characters without a NUL. A nonzero third argument spoils the first byte of the zero
    // word.
    const auto frame = [&] (const Bytes& state, std::uint64_t size, std::uint8_t zero)
    {
        Bytes blob = state + Bytes (8, 0);
        blob[state.size()] = zero;
        blob = blob + tree;
        for (int i = 0; i < 8; ++i)
            blob.push_back (static_cast<std::uint8_t> (size >> (8 * i)));
        const char* marker = "JUCEPrivateData";
        return blob + Bytes (marker, marker + 15);
    };
    const auto fits = [] (const Bytes& blob) {
        return VelaWrapper::hasFittingPrivateTrailer (reinterpret_cast<const char*> (blob.data()),
                                                      blob.size());
    };

    const Bytes state (40, 'x');
    EXPECT_TRUE (fits (frame (state, tree.size(), 0)));
    EXPECT_TRUE (fits (frame ({}, tree.size(), 0))) << "a trailer alone";
    EXPECT_FALSE (fits (frame (state, tree.size(), 1))) << "no zero word where the size puts it";
    // Between the zero word's eight bytes and the size field there is room for at most state plus
    // tree, here 40 + tree.size(), so one more can't fit.
    EXPECT_FALSE (fits (frame (state, tree.size() + state.size() + 1, 0))) << "one byte more than there";
    // Sizes from 2^63 up turn negative as signed numbers, and adding 8 to the largest one wraps
    // round to 7, so a careless bounds check would accept them.
    EXPECT_FALSE (fits (frame (state, std::uint64_t (1) << 63, 0)));
    EXPECT_FALSE (fits (frame (state, ~std::uint64_t (0), 0)));

    // Eight size bytes and 15 marker characters make 23, which leaves no room for a zero word.
    Bytes shortBlob = Bytes{1, 0, 0, 0, 1, 0, 0, 0} + Bytes (type.begin(), type.end() - 1);
    EXPECT_FALSE (fits (shortBlob)) << "23 bytes: a size field and the marker";
    Bytes noMarker = frame (state, tree.size(), 0);
    noMarker.back() ^= 1;
    EXPECT_FALSE (fits (noMarker));
}
