#include "AllocationCounter.h"
#include "ProcessorTestSupport.h"

#include <climits>

using namespace processor_test;

namespace
{
// What preparing asks of the heap. A single request above a megabyte is refused, so a block
// size taken for a huge unsigned one fails here at once instead of filling the memory.
AllocationCounter::Counts countWhilePreparing (BrindleVelaDynAudioProcessor& processor, int blockSize)
{
    AllocationCounter::start (1u << 20);
    try
    {
        processor.prepareToPlay (sampleRate, blockSize);
    }
    catch (...)
    {
        AllocationCounter::stop();
        throw;
    }
    return AllocationCounter::stop();
}
} // namespace

// A host that announces no block size, or a negative one, gets an engine prepared for blocks
// of one sample: the same memory as for an announced 1, and the same audio for blocks of one
// sample (which fit the prepared buffers) and for longer ones.
TEST (Processor, ABlockSizeOfZeroOrLessIsPreparedAsOne)
{
    {
        BrindleVelaDynAudioProcessor warmUp; // anything made once per program is made here
        warmUp.prepareToPlay (sampleRate, 1);
    }
    BrindleVelaDynAudioProcessor reference;
    const auto preparedForOne = countWhilePreparing (reference, 1);
    ASSERT_GT (preparedForOne.bytes, 0u);

    const int blockSizes[] = {1, 1, 2, 1, 64, 1, 300, 1};
    for (const int announced : {0, -1, -512, INT_MIN})
    {
        SCOPED_TRACE (announced);
        BrindleVelaDynAudioProcessor processor;
        AllocationCounter::Counts counts;
        ASSERT_NO_THROW (counts = countWhilePreparing (processor, announced));
        EXPECT_EQ (counts.bytes, preparedForOne.bytes);

        BrindleVelaDynAudioProcessor expected;
        expected.prepareToPlay (sampleRate, 1);
        juce::MidiBuffer midi;
        int offset = 0;
        for (const int size : blockSizes)
        {
            SCOPED_TRACE (testing::Message() << "block of " << size << " at " << offset);
            juce::AudioBuffer<float> buffer (2, size);
            fillTone (buffer, 0.0f, offset);
            juce::AudioBuffer<float> wanted (buffer);
            offset += size;
            processor.processBlock (buffer, midi);
            expected.processBlock (wanted, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < size; ++i)
                    ASSERT_EQ (buffer.getSample (ch, i), wanted.getSample (ch, i)) << "sample " << i;
        }
    }
}
