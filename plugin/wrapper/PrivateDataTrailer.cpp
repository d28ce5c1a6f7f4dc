#include "wrapper/PrivateDataTrailer.h"

#include <cstdint>
#include <cstring>

namespace
{
constexpr char marker[] = "JUCEPrivateData";
constexpr std::size_t markerLength = sizeof (marker) - 1;
constexpr std::size_t wordLength = 8;

// The wrapper writes one property; a few more leave room for a later wrapper's additions.
constexpr int maxProperties = 4;
constexpr std::size_t maxNameLength = 32;

// The type markers of juce::var's stream format that carry a single scalar.
enum VarMarker : std::uint8_t
{
    intMarker = 1,
    boolTrueMarker = 2,
    boolFalseMarker = 3,
    doubleMarker = 4,
    int64Marker = 6,
};

std::uint64_t readLittleEndian (const unsigned char* bytes, std::size_t count) noexcept
{
    std::uint64_t value = 0;
    for (std::size_t i = count; i > 0; --i)
        value = (value << 8) | bytes[i - 1];
    return value;
}

// A cursor over the tree's bytes that never reads past its end.
class BoundedReader
{
public:
    BoundedReader (const unsigned char* start, std::size_t length) noexcept : next (start), left (length) {}

    bool atEnd() const noexcept { return left == 0; }

    // A NUL-terminated string of 1 to maxLength bytes; its bytes, without the NUL.
    bool string (const unsigned char*& text, std::size_t& length, std::size_t maxLength) noexcept
    {
        const std::size_t searched = left < maxLength + 1 ? left : maxLength + 1;
        const void* nul = std::memchr (next, 0, searched);
        if (nul == nullptr)
            return false;
        text = next;
        length = static_cast<std::size_t> (static_cast<const unsigned char*> (nul) - next);
        return length > 0 && skip (length + 1);
    }

    // OutputStream::writeCompressedInt's format: a byte count (the sign in its top bit), then
    // that many little-endian bytes. Only non-negative values of at most four bytes.
    bool compressedInt (std::uint32_t& value) noexcept
    {
        std::uint8_t count = 0;
        if (!byte (count) || count > 4 || left < count)
            return false;
        value = static_cast<std::uint32_t> (readLittleEndian (next, count));
        return skip (count);
    }

    bool byte (std::uint8_t& value) noexcept
    {
        if (left == 0)
            return false;
        value = *next;
        return skip (1);
    }

    // A little-endian value of count bytes.
    bool word (std::uint64_t& value, std::size_t count) noexcept
    {
        if (left < count)
            return false;
        value = readLittleEndian (next, count);
        return skip (count);
    }

private:
    bool skip (std::size_t count) noexcept
    {
        if (left < count)
            return false;
        next += count;
        left -= count;
        return true;
    }

    const unsigned char* next;
    std::size_t left;
};

// One property value in juce::var's stream format, as its truth value (var's bool conversion).
bool readScalarAsBool (BoundedReader& reader, bool& truth) noexcept
{
    std::uint32_t size = 0;
    std::uint8_t type = 0;
    if (!reader.compressedInt (size) || !reader.byte (type))
        return false;

    if (type == boolTrueMarker || type == boolFalseMarker)
    {
        truth = type == boolTrueMarker;
        return size == 1;
    }

    const std::size_t payload = type == intMarker ? 4 : (type == int64Marker || type == doubleMarker) ? 8 : 0;
    std::uint64_t bits = 0;
    if (payload == 0 || size != payload + 1 || !reader.word (bits, payload))
        return false;

    if (type == doubleMarker)
    {
        double value = 0.0;
        std::memcpy (&value, &bits, sizeof (value));
        truth = value != 0.0;
    }
    else
        truth = bits != 0;
    return true;
}
} // namespace

namespace VelaWrapper
{
bool hasFittingPrivateTrailer (const char* data, std::size_t size) noexcept
{
    const std::size_t frame = wordLength + wordLength + markerLength;
    if (data == nullptr || size < frame ||
        std::memcmp (data + size - markerLength, marker, markerLength) != 0)
        return false;

    const auto* bytes = reinterpret_cast<const unsigned char*> (data);
    const std::uint64_t treeSize = readLittleEndian (bytes + size - markerLength - wordLength, wordLength);
    if (treeSize > size - frame)
        return false;

    const std::size_t zeroWord = size - frame - static_cast<std::size_t> (treeSize);
    return readLittleEndian (bytes + zeroWord, wordLength) == 0;
}

std::optional<bool> readPrivateBypass (const void* data, int size) noexcept
{
    if (data == nullptr || size <= 0)
        return std::nullopt;

    BoundedReader reader (static_cast<const unsigned char*> (data), static_cast<std::size_t> (size));
    const unsigned char* text = nullptr;
    std::size_t length = 0;
    if (!reader.string (text, length, markerLength) || length != markerLength ||
        std::memcmp (text, marker, markerLength) != 0)
        return std::nullopt;

    std::uint32_t properties = 0;
    if (!reader.compressedInt (properties) || properties > maxProperties)
        return std::nullopt;

    // The wrapper always writes "Bypass"; a tree without it says nothing about the bypass. A
    // repeated name keeps its last value, as JUCE reads it.
    std::optional<bool> bypass;
    for (std::uint32_t i = 0; i < properties; ++i)
    {
        bool truth = false;
        if (!reader.string (text, length, maxNameLength) || !readScalarAsBool (reader, truth))
            return std::nullopt;
        if (length == 6 && std::memcmp (text, "Bypass", 6) == 0)
            bypass = truth;
    }

    std::uint32_t children = 0;
    if (!reader.compressedInt (children) || children != 0 || !reader.atEnd())
        return std::nullopt;
    return bypass;
}
} // namespace VelaWrapper
