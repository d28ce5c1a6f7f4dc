// Prints a Windows VS_VERSIONINFO resource (the raw bytes, as `wrestool -x --raw --type=16`
// writes them) as one line per field, so that a check can compare the whole block, not just
// the strings it happens to look for. Every length and padding is validated: a malformed
// block exits with 2 rather than printing something plausible.
//
//   VersionInfoDump FILE

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// Each check that finds the bytes breaking the format throws this, and main turns it into exit
// code 2. A new check should throw it too, because main catches no other type.
struct Malformed : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

class Reader
{
public:
    // Keeps a reference, not a copy, so the byte vector must outlive the Reader.
    explicit Reader (const std::vector<unsigned char>& bytes) : data (bytes) {}

    std::uint16_t u16 (std::size_t at) const
    {
        // Runs before either byte is touched, since operator[] on a vector checks nothing. The low
        // byte comes first: bytes 34 00 give 0x0034.
        need (at, 2);
        return static_cast<std::uint16_t> (data[at] | (data[at + 1] << 8));
    }

    std::uint32_t u32 (std::size_t at) const
    {
        // The upper half is widened before the shift, as a uint16_t would promote to int and a set
        // top bit would not fit after moving 16 places. Bounds are checked inside u16.
        return static_cast<std::uint32_t> (u16 (at)) | (static_cast<std::uint32_t> (u16 (at + 2)) << 16);
    }

    void need (std::size_t at, std::size_t count) const
    {
        // Comparing against the remaining size avoids a sum at + count that could wrap round, and
        // the first test keeps the subtraction from going below zero. With 10 bytes, at 9 and
        // count 2, the test 2 > 1 throws.
        if (at > data.size() || count > data.size() - at)
            throw Malformed ("read past the end at offset " + std::to_string (at));
    }

private:
    const std::vector<unsigned char>& data;
};

// Rounds up to a multiple of four and leaves multiples alone: 38 becomes 40, and 40 stays. Offsets
// count from the start of the resource, where the root sits, so nodes at every depth share one
// grid.
std::size_t align4 (std::size_t offset)
{
    return (offset + 3) & ~static_cast<std::size_t> (3);
}

// Text of `count` UTF-16 units; non-ASCII and control units are escaped so that a stray
// terminator or wide character shows up in the output.
std::string utf16Text (const Reader& in, std::size_t at, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto unit = in.u16 (at + 2 * i);
        // Backslash and quote are escaped too, because the text is printed between quotes and the
        // escapes themselves start with a backslash.
        if (unit >= 0x20 && unit < 0x7f && unit != '\\' && unit != '"')
            text += static_cast<char> (unit);
        else
        {
            char escaped[8];
            std::snprintf (escaped, sizeof escaped, "\\u%04x", unit);
            text += unit == 0 ? "\\0" : escaped;
        }
    }
    return text;
}

// One node of the resource tree: wLength, wValueLength, wType, zero-terminated key,
// padding, value, padding, children.
struct Node
{
    // Offsets are absolute within the resource. The end is one past the node's own length and
    // leaves out the padding before its next sibling.
    std::size_t begin = 0, end = 0;
    // The length is kept as stored: UTF-16 units when type is 1, bytes when it is 0.
    std::uint16_t valueLength = 0, type = 0;
    std::string key;
    std::size_t valueAt = 0, childrenAt = 0;
};

// The limit is the end of the enclosing node, or of the file for the root, so a child cannot reach
// outside its parent.
Node readNode (const Reader& in, std::size_t at, std::size_t limit)
{
    Node node;
    node.begin = at;
    const auto length = in.u16 (at);
    // Six bytes hold the three 16-bit header fields. This minimum also makes forEachChild move
    // forward with each child; a zero length would otherwise loop for ever.
    if (length < 6 || at + length > limit)
        throw Malformed ("node at offset " + std::to_string (at) + " has length " + std::to_string (length));
    node.end = at + length;
    node.valueLength = in.u16 (at + 2);
    node.type = in.u16 (at + 4);
    if (node.type > 1)
        throw Malformed ("node at offset " + std::to_string (at) + " has type " + std::to_string (node.type));

    std::size_t keyEnd = at + 6;
    while (keyEnd + 2 <= node.end && in.u16 (keyEnd) != 0)
        keyEnd += 2;
    if (keyEnd + 2 > node.end)
        throw Malformed ("unterminated key at offset " + std::to_string (at));
    node.key = utf16Text (in, at + 6, (keyEnd - at - 6) / 2);

    // For the root, the 15-character key starts at 6 and its terminator at 36, so the value is at
    // align4 (38) = 40. With 52 value bytes the children then start at 92.
    node.valueAt = align4 (keyEnd + 2);
    const std::size_t valueBytes = node.type == 1 ? 2u * node.valueLength : node.valueLength;
    if (node.valueAt + valueBytes > node.end)
        throw Malformed ("value of \"" + node.key + "\" runs past its node");
    // In a leaf this can land at or past the end, which forEachChild treats as having no children.
    node.childrenAt = align4 (node.valueAt + valueBytes);
    return node;
}

template <typename Visit> void forEachChild (const Reader& in, const Node& parent, Visit&& visit)
{
    for (auto at = parent.childrenAt; at < parent.end;)
    {
        const auto child = readNode (in, at, parent.end);
        visit (child);
        // A node's length excludes the padding after it, so the next sibling is found by rounding
        // up. Without this, a child ending at 94 would have its sibling read from 94 instead of
        // 96.
        at = align4 (child.end);
    }
}

std::string hex32 (std::uint32_t value)
{
    char text[16];
    std::snprintf (text, sizeof text, "0x%08x", value);
    return text;
}

// Each 32-bit half packs two numbers, the more significant in the upper 16 bits: 0x00010002 and
// 0x00030004 print as 1.2.3.4.
std::string version (std::uint32_t high, std::uint32_t low)
{
    return std::to_string (high >> 16) + "." + std::to_string (high & 0xffff) + "." +
           std::to_string (low >> 16) + "." + std::to_string (low & 0xffff);
}

void dump (const std::vector<unsigned char>& bytes)
{
    const Reader in (bytes);
    const auto root = readNode (in, 0, bytes.size());
    if (root.key != "VS_VERSION_INFO" || root.type != 0)
        throw Malformed ("root node is \"" + root.key + "\", not VS_VERSION_INFO");
    std::printf ("VS_VERSION_INFO\n");

    // The fixed offsets below depend on this exact size: the last field is read at 24 + 4 * 6 = 48
    // and ends at 52.
    if (root.valueLength != 52)
        throw Malformed ("fixed file info has length " + std::to_string (root.valueLength));
    const auto fixed = root.valueAt;
    std::printf ("Signature %s\n", hex32 (in.u32 (fixed)).c_str());
    std::printf ("StrucVersion %s\n", hex32 (in.u32 (fixed + 4)).c_str());
    std::printf ("FileVersion %s\n", version (in.u32 (fixed + 8), in.u32 (fixed + 12)).c_str());
    std::printf ("ProductVersion %s\n", version (in.u32 (fixed + 16), in.u32 (fixed + 20)).c_str());
    const char* const fields[] = {"FileFlagsMask", "FileFlags",  "FileOS",    "FileType",
                                  "FileSubtype",   "FileDateMS", "FileDateLS"};
    for (std::size_t i = 0; i < std::size (fields); ++i)
        std::printf ("%s %s\n", fields[i], hex32 (in.u32 (fixed + 24 + 4 * i)).c_str());

    forEachChild (in, root,
                  [&] (const Node& info)
                  {
                      if (info.key == "StringFileInfo")
                      {
                          std::printf ("StringFileInfo\n");
                          forEachChild (in, info,
                                        [&] (const Node& table)
                                        {
                                            std::printf ("  StringTable \"%s\"\n", table.key.c_str());
                                            forEachChild (
                                                in, table,
                                                [&] (const Node& entry)
                                                {
                                                    // A text value's length counts its terminator; show
                                                    // anything but exactly one.
                                                    std::size_t units = entry.valueLength;
                                                    // A value "1.0" with its terminator has length 4;
                                                    // the unit at index 3 is zero, so three are shown.
                                                    // The units > 0 test comes first to keep units - 1
                                                    // from wrapping on an empty value.
                                                    if (units > 0 &&
                                                        in.u16 (entry.valueAt + 2 * (units - 1)) == 0)
                                                        --units;
                                                    else
                                                        std::printf ("    (unterminated)\n");
                                                    std::printf ("    \"%s\" = \"%s\"%s\n", entry.key.c_str(),
                                                                 utf16Text (in, entry.valueAt, units).c_str(),
                                                                 entry.type == 1 ? "" : " (binary)");
                                                });
                                        });
                      }
                      else if (info.key == "VarFileInfo")
                      {
                          std::printf ("VarFileInfo\n");
                          forEachChild (in, info,
                                        [&] (const Node& var)
                                        {
                                            std::printf ("  \"%s\" =", var.key.c_str());
                                            for (std::size_t i = 0; i + 2 <= var.valueLength; i += 2)
                                                std::printf (" 0x%04x", in.u16 (var.valueAt + i));
                                            std::printf ("\n");
                                        });
                      }
                      else
                          std::printf ("Unknown block \"%s\"\n", info.key.c_str());
                  });

    // Up to three bytes of final padding pass without a line. If the root ends at 90, a 92-byte
    // file prints nothing, while a 96-byte file reports 6, counted from the root's end.
    if (align4 (root.end) < bytes.size())
        std::printf ("Trailing bytes %zu\n", bytes.size() - root.end);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s VERSION_RESOURCE_FILE\n", argv[0]);
        return 64;
    }
    std::ifstream file (argv[1], std::ios::binary);
    if (!file)
    {
        std::fprintf (stderr, "cannot read %s\n", argv[1]);
        return 66;
    }
    // The extra parentheses around the first iterator stop this from being parsed as a function
    // declaration.
    const std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (file)),
                                            std::istreambuf_iterator<char>());
    try
    {
        dump (bytes);
    }
    catch (const Malformed& error)
    {
        // Lines already printed are pushed out first, so the error follows the last field that was
        // read.
        std::fflush (stdout);
        std::fprintf (stderr, "malformed version resource: %s\n", error.what());
        return 2;
    }
    return 0;
}
