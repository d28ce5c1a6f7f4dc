#include "wrapper/HostStateStream.h"

#include <algorithm>

namespace VelaWrapper
{
namespace
{
enum class ReadResult
{
    bytes,
    end,
    refused
};

// One read of at most `asked` bytes into `into`; `got` is what the stream says it gave.
ReadResult readOnce (Steinberg::IBStream& stream, char* into, std::size_t asked, bool keepBytesWithErrorStatus,
                     std::size_t& got)
{
    Steinberg::int32 reported = 0;
    const auto status = stream.read (into, static_cast<Steinberg::int32> (asked), &reported);
    const bool failed = status != Steinberg::kResultOk;
    if (reported < 0 || static_cast<std::size_t> (reported) > asked || (failed && !keepBytesWithErrorStatus))
        return ReadResult::refused;
    got = static_cast<std::size_t> (reported);
    return got == 0 ? ReadResult::end : ReadResult::bytes;
}
} // namespace

bool readStateStream (Steinberg::IBStream& stream, bool keepBytesWithErrorStatus, std::vector<char>& bytes)
{
    constexpr std::size_t chunk = 4096;
    bytes.clear();

    while (bytes.size() < kMaxStateStreamBytes)
    {
        const std::size_t start = bytes.size();
        const std::size_t asked = std::min (chunk, kMaxStateStreamBytes - start);
        // The storage grows by doubling but never past the bound, so no allocation exceeds it.
        if (start + asked > bytes.capacity())
            bytes.reserve (std::min (std::max (2 * bytes.capacity(), start + asked), kMaxStateStreamBytes));
        bytes.resize (start + asked);

        std::size_t got = 0;
        const auto result = readOnce (stream, bytes.data() + start, asked, keepBytesWithErrorStatus, got);
        bytes.resize (start + got);
        if (result == ReadResult::refused)
        {
            bytes.clear();
            return false;
        }
        if (result == ReadResult::end)
            return true;
    }

    // At the bound: one more byte tells a stream that ends there from one that is too long.
    char probe = 0;
    std::size_t got = 0;
    if (readOnce (stream, &probe, 1, keepBytesWithErrorStatus, got) != ReadResult::end)
    {
        bytes.clear();
        return false;
    }
    return true;
}
} // namespace VelaWrapper
