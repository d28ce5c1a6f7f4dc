/*
 * Checks that processBlock neither allocates nor frees memory on the calling thread. The first two
 * tests establish that the counter notices heap use and enforces its limit, since a count of zero
 * would otherwise prove nothing. The other two prepare a processor, then count each block
 * separately while the block size or the parameters change. Preparation, test signals and
 * parameter changes stay outside the counted span.
 */
#include "AllocationCounter.h"
#include "ProcessorTestSupport.h"

#include <new>

using namespace processor_test;

namespace
{
// A block processed with the counter on; the buffers are made beforehand, as a host's are.
AllocationCounter::Counts countWhileProcessing (BrindleVelaDynAudioProcessor& processor,
                                                juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    AllocationCounter::start();
    // Only this call may stand between start and stop. Anything else here that used the heap, such
    // as a failing assertion building its message, would be charged to the processor.
    processor.processBlock (buffer, midi);
    return AllocationCounter::stop();
}
} // namespace

namespace
{
// Kept outside the optimiser's view so the allocations below really happen.
void* volatile escaped = nullptr;
} // namespace

TEST (RealtimeSafety, TheCounterSeesAllocations)
{
    AllocationCounter::start();
    escaped = new int (7);
    delete static_cast<int*> (escaped);
    escaped = std::malloc (16); // the sanitizer builds count it through their hooks
    std::free (escaped);
    const auto counts = AllocationCounter::stop();
    // The new and the malloc make two allocations, the delete and the free two releases.
    EXPECT_GE (counts.allocations, 2u);
    EXPECT_GE (counts.frees, 2u);
    EXPECT_GE (counts.largest, 16u);
}

TEST (RealtimeSafety, TheCounterRefusesARequestOverTheLargestAllowed)
{
    // The limit is inclusive: 4096 bytes are refused, by exception or by null depending on the
    // form of new, while exactly 1024 still succeed.
    AllocationCounter::start (1024);
    EXPECT_THROW (escaped = new char[4096], std::bad_alloc);
    escaped = new (std::nothrow) char[4096];
    EXPECT_EQ (static_cast<void*> (escaped), nullptr);
    escaped = new char[1024];
    delete[] static_cast<char*> (escaped);
    AllocationCounter::stop();
}

TEST (RealtimeSafety, ProcessBlockAllocatesNothingUpToAndBeyondThePreparedSize)
{
    constexpr int prepared = 512;
    BrindleVelaDynAudioProcessor processor;
    processor.prepareToPlay (sampleRate, prepared);

    juce::MidiBuffer midi;
    midi.ensureSize (256);
    // In samples these are 512, 1, 64, 511, 513, 2048 and 512, so blocks just under, just over and
    // far over the prepared size are covered, followed by a return to it.
    const int blockSizes[] = {prepared, 1, 64, prepared - 1, prepared + 1, 4 * prepared, prepared};
    int offset = 0;
    for (const int size : blockSizes)
    {
        SCOPED_TRACE (size);
        juce::AudioBuffer<float> buffer (2, size);
        fillTone (buffer, 0.0f, offset);
        offset += size;
        // Gives processBlock a MIDI buffer that is not empty. The event is added before counting
        // starts, so any growth of the buffer is not counted.
        midi.addEvent (juce::MidiMessage::noteOn (1, 64, 1.0f), 0);

        const auto counts = countWhileProcessing (processor, buffer, midi);
        EXPECT_EQ (counts.allocations, 0u);
        EXPECT_EQ (counts.frees, 0u);
    }
}

TEST (RealtimeSafety, ParameterChangesBetweenBlocksCostNoAllocation)
{
    BrindleVelaDynAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    struct Change
    {
        const char* id;
        float value;
    };
    // Changes add up, since nothing is reset between them. After the fourth, all three Active
    // switches are at 0, and optoActive stays there to the end.
    const Change changes[] = {
        {"input", 18.0f},   {"cleanActive", 0.0f}, {"optoActive", 0.0f}, {"fetActive", 0.0f}, {"mix", 0.0f},
        {"output", -18.0f}, {"cleanActive", 1.0f}, {"fet", 1.0f},        {"fetActive", 1.0f}, {"mix", 0.5f}};
    int offset = 0;
    for (const Change& change : changes)
    {
        SCOPED_TRACE (change.id);
        setParameter (processor, change.id, change.value);
        // Four blocks, 1024 samples in all, follow each change, so heap use that comes only some
        // blocks later is caught too.
        for (int block = 0; block < 4; ++block, offset += 256)
        {
            // processBlock works in place, so the shared buffer needs a fresh tone each time. The
            // running offset continues the tone from block to block.
            fillTone (buffer, -3.0f, offset);
            const auto counts = countWhileProcessing (processor, buffer, midi);
            EXPECT_EQ (counts.allocations, 0u);
            EXPECT_EQ (counts.frees, 0u);
        }
    }
}
