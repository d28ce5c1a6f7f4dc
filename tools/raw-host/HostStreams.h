#pragma once

#include "ComObject.h"

#include "pluginterfaces/base/ibstream.h"

#include <cstdint>
#include <vector>

// How a host stream misreports its reads.
enum class StreamFault
{
    none,             // honest
    overClaim,        // every read reports about a gigabyte more than it was asked for
    endlessOverClaim, // every read reports one byte more than asked, so never 0: a reader that
                      // waits for 0 never stops
    minusOne,         // every read reports -1 bytes
    errorAfterStart,  // the first read gives up to 100 honest bytes, every later one fails
};

// A stream over bytes held in memory. Sizeable streams also answer ISizeableStream (as a host's
// memory stream does), plain ones only IBStream (as a file or socket stream may).
class HostStream : public ComObject<Steinberg::IBStream, Steinberg::ISizeableStream>
{
public:
    explicit HostStream (std::vector<char> bytes = {}, StreamFault fault = StreamFault::none,
                         bool sizeable = true);

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes,
                                         Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode,
                                        Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override;
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64 size) override;

    const std::vector<char>& bytes() const { return data; }

    // A reader that has asked for more than this many bytes in all, or read this many times, is
    // not going to stop: the stream ends the case (exit status kExitReadWithoutEnd) before memory
    // runs out.
    static constexpr std::int64_t requestedBytesLimit = std::int64_t{64} << 20;
    static constexpr int readsLimit = 1000000;

private:
    std::vector<char> data;
    StreamFault fault;
    bool sizeable;
    std::int64_t position = 0;
    std::int64_t requestedInAll = 0;
    int reads = 0;
};
