#include "wrapper/HostStateStream.h"

#include <algorithm>

namespace VelaWrapper
{
bool readStateStream (Steinberg::IBStream& stream, bool keepBytesWithErrorStatus, std::vector<char>& bytes)
{
    constexpr std::size_t chunk = 4096;
    bytes.clear();

    for (;;)
    {
        // One byte past the bound tells a stream that is too long from one that ends there.
        const std::size_t asked = std::min (chunk, kMaxStateStreamBytes + 1 - bytes.size());
        const std::size_t start = bytes.size();
        bytes.resize (start + asked);

        Steinberg::int32 got = 0;
        const auto status = stream.read (bytes.data() + start, static_cast<Steinberg::int32> (asked), &got);
        const bool failed = status != Steinberg::kResultOk;
        if (got < 0 || static_cast<std::size_t> (got) > asked || (failed && !keepBytesWithErrorStatus))
        {
            bytes.clear();
            return false;
        }

        bytes.resize (start + static_cast<std::size_t> (got));
        if (bytes.size() > kMaxStateStreamBytes)
        {
            bytes.clear();
            return false;
        }
        if (got == 0)
            return true;
    }
}
} // namespace VelaWrapper
