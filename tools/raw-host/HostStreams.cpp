/*
 * Serves reads, writes and seeks from a byte vector and can lie about how much a read delivered.
 * The bytes copied and the position are kept honest in every mode; only the reported count or the
 * result is bent, so any damage comes from a reader that trusts the count. All calls share one
 * position. Reads are also counted, and a reader that passes either limit ends the whole process.
 */
#include "HostStreams.h"

#include "CaseContext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace Steinberg;

HostStream::HostStream (std::vector<char> bytes, StreamFault faultToUse, bool isSizeable)
    : data (std::move (bytes)), fault (faultToUse), sizeable (isSizeable)
{
}

tresult PLUGIN_API HostStream::queryInterface (const TUID wanted, void** obj)
{
    // The class derives from ISizeableStream in both forms, so a plain stream has to turn that id
    // away here, before the base class is asked.
    if (!sizeable && obj != nullptr && FUnknownPrivate::iidEqual (wanted, ISizeableStream::iid))
    {
        *obj = nullptr;
        return kNoInterface;
    }
    return ComObject::queryInterface (wanted, obj);
}

tresult PLUGIN_API HostStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    ++reads;
    if (buffer == nullptr || numBytes < 0)
        return kInvalidArgument;
    // Adds up what was asked for, not what was delivered, so a reader stuck at the end of the data
    // still runs into the limit. At 4096 bytes a read, 16384 reads reach exactly 64 MiB and the
    // next one ends the process. Requests for zero bytes are caught by the read count.
    requestedInAll += numBytes;
    if (requestedInAll > requestedBytesLimit || reads > readsLimit)
    {
        std::printf ("  - the plug-in went on reading the stream: %d reads asking for %lld bytes in all; "
                     "its read loop has no end\n",
                     reads, static_cast<long long> (requestedInAll));
        // _exit does not flush stdio, so without this the message could be lost.
        std::fflush (stdout);
        _exit (CaseContext::kExitReadWithoutEnd);
    }

    // The position can lie beyond the end after a seek or a shrinking setStreamSize. The
    // difference is then negative and is raised to 0, which reads as the end of the data.
    const auto available = std::max<std::int64_t> (0, static_cast<std::int64_t> (data.size()) - position);
    auto honest = static_cast<int32> (std::min<std::int64_t> (numBytes, available));
    if (fault == StreamFault::errorAfterStart)
    {
        if (reads > 1)
        {
            if (numBytesRead != nullptr)
                *numBytesRead = 0;
            return kResultFalse;
        }
        honest = std::min (honest, int32{100});
    }
    if (honest > 0)
        std::memcpy (buffer, data.data() + position, static_cast<std::size_t> (honest));
    position += honest;

    std::int64_t claimed = honest;
    switch (fault)
    {
        case StreamFault::overClaim:
            // Widened to 64 bits before the addition. A request for 4096 bytes is reported as 4096
            // + 1073741824 = 1073745920.
            claimed = std::int64_t{numBytes} + (std::int64_t{1} << 30);
            break;
        case StreamFault::endlessOverClaim:
            claimed = std::int64_t{numBytes} + 1;
            break;
        case StreamFault::minusOne:
            claimed = -1;
            break;
        case StreamFault::none:
        case StreamFault::errorAfterStart:
            break;
    }
    // For very large requests the sum passes the 32-bit maximum and would turn negative in the
    // cast below. The -1 of minusOne passes through unchanged.
    claimed = std::min<std::int64_t> (claimed, 0x7fffffff);

    if (numBytesRead != nullptr)
        *numBytesRead = static_cast<int32> (claimed);
    return kResultOk;
}

tresult PLUGIN_API HostStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (buffer == nullptr || numBytes < 0)
        return kInvalidArgument;
    const auto end = static_cast<std::size_t> (position) + static_cast<std::size_t> (numBytes);
    // Grows the data only when the write runs past the end. With 10 bytes held and the position at
    // 20, writing 4 gives 24 bytes, and resize fills bytes 10 to 19 with zeros.
    if (data.size() < end)
        data.resize (end);
    std::memcpy (data.data() + position, buffer, static_cast<std::size_t> (numBytes));
    position += numBytes;
    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API HostStream::seek (int64 pos, int32 mode, int64* result)
{
    std::int64_t target = pos;
    if (mode == kIBSeekCur)
        target = position + pos;
    else if (mode == kIBSeekEnd)
        target = static_cast<std::int64_t> (data.size()) + pos;
    else if (mode != kIBSeekSet)
        return kInvalidArgument;
    // Only a target before the start is refused, and the position then stays where it was. A
    // target past the end is accepted: a read there gives 0 honest bytes, a write fills the gap.
    if (target < 0)
        return kResultFalse;
    position = target;
    if (result != nullptr)
        *result = position;
    return kResultOk;
}

tresult PLUGIN_API HostStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;
    *pos = position;
    return kResultOk;
}

tresult PLUGIN_API HostStream::getStreamSize (int64& size)
{
    size = static_cast<int64> (data.size());
    return kResultOk;
}

tresult PLUGIN_API HostStream::setStreamSize (int64 size)
{
    if (size < 0)
        return kInvalidArgument;
    // The position is not adjusted, so after shrinking it may point past the new end, which read
    // and write both allow for.
    data.resize (static_cast<std::size_t> (size));
    return kResultOk;
}
