/*
 * Feeds VelaWrapper::readStateStream from an in-memory host stream and checks which streams it
 * accepts and what it leaves in the caller's vector. HostStream copies real bytes first and then,
 * depending on its report setting, falsifies the count or the status, so the content and the claim
 * about it can disagree. The tests set bytes, report and largestRead before the call. Afterwards
 * they compare the vector with the source and use the recorded reads and largestAsked to check how
 * soon the reader stopped.
 */
#include "wrapper/HostStateStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
using Steinberg::int32;
using Steinberg::int64;
using Steinberg::tresult;

// A host's stream over `bytes`, handing out at most `largestRead` bytes per read, that can
// misreport the way hosts' streams have.
struct HostStream : Steinberg::IBStream
{
    enum class Report
    {
        truthfully,
        moreThanAsked,  // the count asked for and more
        oneMoreForever, // one byte more than asked, at every read: it never reports the end
        minusOne,
        errorStatus, // good bytes, but an error status
        endless,     // fills every read, for ever
    };

    std::vector<char> bytes;
    Report report = Report::truthfully;
    std::size_t largestRead = 1u << 20;
    std::size_t position = 0;
    // Counted so that a test can tell a refusal at the first read from one that came only after
    // further reads.
    int reads = 0;
    int32 largestAsked = 0;

    tresult PLUGIN_API read (void* buffer, int32 asked, int32* got) override
    {
        ++reads;
        largestAsked = std::max (largestAsked, asked);
        // The subtraction cannot wrap, because position grows only by count and so never passes
        // bytes.size(). At the end of the data count is 0, which is how a truthful stream reports
        // its end.
        const auto count =
            std::min ({static_cast<std::size_t> (asked), largestRead, bytes.size() - position});
        if (count > 0)
            std::memcpy (buffer, bytes.data() + position, count);
        position += count;
        *got = static_cast<int32> (count);
        // By now the buffer and the true count are in place, so each case changes only what it
        // lies about. With 100 bytes held and 4096 asked, moreThanAsked delivers 100 bytes but
        // claims 8192.
        switch (report)
        {
            case Report::truthfully:
                return Steinberg::kResultOk;
            case Report::moreThanAsked:
                *got = asked + 4096;
                return Steinberg::kResultOk;
            case Report::oneMoreForever:
                *got = asked + 1;
                return Steinberg::kResultOk;
            case Report::minusOne:
                *got = -1;
                return Steinberg::kResultOk;
            case Report::errorStatus:
                // The true count stays in got, so a reader may either reject the status or keep
                // the bytes. The last argument of readStateStream chooses between the two.
                return Steinberg::kInternalError;
            case Report::endless:
                std::memset (buffer, 'x', static_cast<std::size_t> (asked));
                *got = asked;
                return Steinberg::kResultOk;
        }
        return Steinberg::kResultOk;
    }

    tresult PLUGIN_API write (void*, int32, int32*) override { return Steinberg::kNotImplemented; }
    tresult PLUGIN_API seek (int64, int32, int64*) override { return Steinberg::kNotImplemented; }
    tresult PLUGIN_API tell (int64*) override { return Steinberg::kNotImplemented; }
    tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // The stream lives on the test's stack, so reference counts are constant and a release never
    // deletes it.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

// Gives 3, 10, 17 and so on, wrapping in a byte and repeating after 256. Neighbouring bytes
// differ, so a dropped or doubled byte inside the data shows up in the comparison.
std::vector<char> someBytes (std::size_t count)
{
    std::vector<char> bytes (count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char> (i * 7 + 3);
    return bytes;
}
} // namespace

TEST (HostStateStream, TakesEveryByteOfAnHonestStreamHoweverItIsCut)
{
    // The sizes cover an empty stream, a single byte, one byte more than a 4096-byte chunk, and
    // exactly the bound, which must still be accepted.
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{4097}, VelaWrapper::kMaxStateStreamBytes})
        for (const std::size_t largestRead : {std::size_t{1}, std::size_t{1000}, std::size_t{1} << 20})
        {
            SCOPED_TRACE (testing::Message() << size << " bytes, at most " << largestRead << " per read");
            HostStream stream;
            stream.bytes = someBytes (size);
            stream.largestRead = largestRead;
            // Old content must be replaced, not appended to. For the empty stream this means that
            // the three letters have to disappear.
            std::vector<char> read (3, 'z');
            ASSERT_TRUE (VelaWrapper::readStateStream (stream, false, read));
            EXPECT_EQ (read, stream.bytes);
        }
}

TEST (HostStateStream, RefusesWhatAStreamMisreportsAndStopsAtOnce)
{
    using Report = HostStream::Report;
    const struct
    {
        const char* what;
        Report report;
        std::size_t size;
    } cases[] = {
        {"more than asked", Report::moreThanAsked, 100},
        {"one more than asked, for ever", Report::oneMoreForever, 100},
        {"minus one", Report::minusOne, 100},
        {"an error", Report::errorStatus, 100},
        {"an error on an empty stream", Report::errorStatus, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HostStream stream;
        stream.bytes = someBytes (c.size);
        stream.report = c.report;
        std::vector<char> read (3, 'z');
        EXPECT_FALSE (VelaWrapper::readStateStream (stream, false, read));
        EXPECT_TRUE (read.empty());
        // The first bad report must end the reading. A reader that went on would never finish with
        // oneMoreForever, as that stream never signals an end.
        EXPECT_EQ (stream.reads, 1);
    }
}

TEST (HostStateStream, StopsOneBytePastTheBound)
{
    // The truthful stream really holds one byte too many, while the endless one would go on after
    // that byte. Both must be refused, with nothing left in the vector.
    for (const auto report : {HostStream::Report::truthfully, HostStream::Report::endless})
    {
        HostStream stream;
        stream.bytes = someBytes (VelaWrapper::kMaxStateStreamBytes + 1);
        stream.report = report;
        std::vector<char> read;
        EXPECT_FALSE (VelaWrapper::readStateStream (stream, false, read));
        EXPECT_TRUE (read.empty());
        // Every read is at most one chunk, and all of them together ask for one byte past the bound.
        EXPECT_LE (stream.largestAsked, 4096);
        // Reading the bound plus one byte in full chunks takes bound / 4096 + 1 reads, rounded
        // down, so the limit leaves one read to spare.
        EXPECT_LE (static_cast<std::size_t> (stream.reads), VelaWrapper::kMaxStateStreamBytes / 4096 + 2);
    }
}

TEST (HostStateStream, KeepsBytesReportedWithAnErrorWhereTheHostDoesSo)
{
    HostStream stream;
    // 5000 bytes do not fit in one 4096-byte chunk, so the reader has to carry on after a read
    // that returned an error status along with its bytes.
    stream.bytes = someBytes (5000);
    stream.report = HostStream::Report::errorStatus;
    std::vector<char> read;
    ASSERT_TRUE (VelaWrapper::readStateStream (stream, true, read));
    EXPECT_EQ (read, stream.bytes);
}
