/*
 * Drives the processor as a host would, through queries, bus layouts, prepareToPlay, processBlock,
 * releaseResources and reset, and checks the audio, the published gain reduction, the MIDI buffer
 * and the floating-point mode. Many tests compare samples exactly with a second source, either
 * another processor or a bare CompressorEngine given the same values. Both sides then need the
 * same sample rate and the same audio history, because the engine carries state from block to
 * block. processBlock works in place, so input that is needed later has to be copied before the
 * call.
 */
#include "ProcessorTestSupport.h"

#include "engine/CompressorEngine.h"

#include <memory>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
// MXCSR is the SSE control and status register of x86. Where the macro stays undefined, #if reads
// it as 0 and the tests that use the register drop out.
#define VELA_TEST_HAS_MXCSR 1
#endif

using namespace processor_test;

namespace
{
using Set = juce::AudioChannelSet;
using Triple = std::array<float, 3>;

// A NaN compares false here, so it doesn't count as gain reduction.
bool anyPositive (const Triple& t)
{
    return t[0] > 0.0f || t[1] > 0.0f || t[2] > 0.0f;
}

// The events sit at samples 0 and 10, which for a block without samples is already past its end;
// the processor is still expected to remove them.
void addMidiNotes (juce::MidiBuffer& midi)
{
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 10);
}
} // namespace

TEST (Processor, StartsWithStereoBusesAndNoGainReduction)
{
    BrindleVelaDynAudioProcessor processor;
    // These are ASSERTs because getBus returns null for a bus that doesn't exist, and the loop
    // below dereferences the result.
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    for (const bool isInput : {true, false})
    {
        const auto* bus = processor.getBus (isInput, 0);
        EXPECT_EQ (bus->getName(), isInput ? "Input" : "Output");
        EXPECT_EQ (bus->getCurrentLayout(), Set::stereo());
        EXPECT_EQ (bus->getDefaultLayout(), Set::stereo());
        EXPECT_TRUE (bus->isEnabled());
        EXPECT_TRUE (bus->isEnabledByDefault());
    }
    EXPECT_EQ (processor.getGainReduction(), (Triple{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ (processor.getLatencySamples(), 0);
    // A null pointer tells JUCE's wrappers that the processor has no bypass parameter of its own.
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
}

TEST (Processor, AnswersTheHostsQueries)
{
    BrindleVelaDynAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Vela-Dyn");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // With a single program, index 3 is out of range and must leave the current program at 0.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    for (const int index : {-1, 0, 1, 7})
        EXPECT_EQ (processor.getProgramName (index), "");
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), "");
}

TEST (Processor, AcceptsOnlyStereoInAndStereoOut)
{
    BrindleVelaDynAudioProcessor processor;
    struct Case
    {
        const char* what;
        std::vector<Set> inputs;
        std::vector<Set> outputs;
        bool accepted;
    };
    // An empty list means that the bus is absent, while a disabled set is a bus with no channels.
    // Two discrete channels match stereo in number but not in speaker layout, so a check that
    // merely counted channels would fail the last case.
    const Case cases[] = {
        {"stereo / stereo", {Set::stereo()}, {Set::stereo()}, true},
        {"mono / mono", {Set::mono()}, {Set::mono()}, false},
        {"mono / stereo", {Set::mono()}, {Set::stereo()}, false},
        {"stereo / mono", {Set::stereo()}, {Set::mono()}, false},
        {"disabled / stereo", {Set::disabled()}, {Set::stereo()}, false},
        {"stereo / disabled", {Set::stereo()}, {Set::disabled()}, false},
        {"no input bus", {}, {Set::stereo()}, false},
        {"no output bus", {Set::stereo()}, {}, false},
        {"5.1 / 5.1", {Set::create5point1()}, {Set::create5point1()}, false},
        {"discrete 2 / discrete 2", {Set::discreteChannels (2)}, {Set::discreteChannels (2)}, false},
    };
    for (const Case& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        for (const auto& s : c.inputs)
            layout.inputBuses.add (s);
        for (const auto& s : c.outputs)
            layout.outputBuses.add (s);
        // This call only asks and doesn't apply the layout, so one processor can serve all the
        // cases.
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted) << c.what;
    }
}

TEST (Processor, CompressesALoudToneAndPublishesTheGainReduction)
{
    BrindleVelaDynAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 512);
    driveLoud (processor, 90);

    juce::AudioBuffer<float> buffer (2, 512);
    // The offset, 90 * 512 = 46080 samples, is where 90 blocks of 512 end, so the measured block
    // continues the tone rather than restarting its phase.
    fillTone (buffer, 0.0f, 90 * 512);
    const double inputRms = rms (buffer);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_LT (rms (buffer), inputRms * 0.7); // more than 3 dB down
    const Triple gr = processor.getGainReduction();
    for (const float value : gr)
    {
        // Infinity would pass the comparison with zero below, so finiteness is checked separately.
        EXPECT_TRUE (std::isfinite (value));
        EXPECT_GE (value, 0.0f);
    }
    EXPECT_TRUE (anyPositive (gr));
}

// The processor must hand the engine both channels, the whole block and this block's values:
// its output is then exactly what the engine makes of them.
TEST (Processor, OutputIsTheEnginesOutputForTheSameValues)
{
    BrindleVelaDynAudioProcessor processor;
    setParameter (processor, "input", 6.0f);
    setParameter (processor, "clean", 0.75f);
    setParameter (processor, "optoActive", 0.0f);
    setParameter (processor, "fet", 0.5f);
    setParameter (processor, "mix", 0.5f);
    setParameter (processor, "output", -9.0f);

    // Fields not set here keep the snapshot's defaults, just as the parameters not set above keep
    // the processor's. The comparison therefore also needs those two sets of defaults to agree.
    ParameterSnapshot snapshot;
    snapshot.inputGainDb = 6.0f;
    snapshot.cleanAmount = 0.75f;
    snapshot.optoActive = false;
    snapshot.fetAmount = 0.5f;
    snapshot.mix = 0.5f;
    snapshot.outputGainDb = -9.0f;

    CompressorEngine engine;
    engine.prepare ({sampleRate, 256, 2});
    processor.prepareToPlay (sampleRate, 256);

    juce::AudioBuffer<float> viaProcessor (2, 256);
    juce::AudioBuffer<float> viaEngine (2, 256);
    juce::MidiBuffer midi;
    for (int block = 0; block < 40; ++block)
    {
        fillTone (viaProcessor, -3.0f, block * 256);
        // Halving channel 1 makes a swap of the channels, or one channel used twice, visible in
        // the output.
        viaProcessor.applyGain (1, 0, 256, 0.5f); // the channels differ
        // The copy belongs after the gain change and before processing, so that both sides start
        // from identical input.
        viaEngine.makeCopyOf (viaProcessor);

        processor.processBlock (viaProcessor, midi);
        engine.process (viaEngine.getWritePointer (0), viaEngine.getWritePointer (1), 256, snapshot);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ (viaProcessor.getSample (ch, i), viaEngine.getSample (ch, i))
                    << "block " << block << " channel " << ch << " sample " << i;
    }
    // Both sides hold the values of the last block here, one per stage and in the same order.
    for (std::size_t s = 0; s < 3; ++s)
        EXPECT_EQ (processor.getGainReduction()[s], engine.stageGainReductionDb[s]);
}

TEST (Processor, PrepareReleaseAndResetClearThePublishedGainReduction)
{
    struct Case
    {
        const char* what;
        void (*call) (BrindleVelaDynAudioProcessor&);
    };
    // The prepareToPlay case uses another rate and block size than the first preparation, as when
    // a host changes its settings in mid-session.
    const Case cases[] = {
        {"prepareToPlay", [] (BrindleVelaDynAudioProcessor& p) { p.prepareToPlay (44100.0, 256); }},
        {"releaseResources", [] (BrindleVelaDynAudioProcessor& p) { p.releaseResources(); }},
        {"reset", [] (BrindleVelaDynAudioProcessor& p) { p.reset(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        BrindleVelaDynAudioProcessor processor;
        processor.prepareToPlay (sampleRate, 512);
        driveLoud (processor);
        // Without gain reduction at this point, finding zeros after the call would prove nothing.
        ASSERT_TRUE (anyPositive (processor.getGainReduction()));

        c.call (processor);
        EXPECT_EQ (processor.getGainReduction(), (Triple{0.0f, 0.0f, 0.0f}));
    }
}

// After release or reset the engine starts over: the same input gives the same output as a
// new instance, also when the host goes on without preparing again.
TEST (Processor, ReleaseAndResetForgetThePreviousAudio)
{
    struct Case
    {
        const char* what;
        void (*call) (BrindleVelaDynAudioProcessor&);
    };
    // The first case goes on to processBlock straight after releaseResources, so releasing must
    // leave the engine able to process.
    const Case cases[] = {
        {"releaseResources", [] (BrindleVelaDynAudioProcessor& p) { p.releaseResources(); }},
        {"releaseResources, then prepareToPlay",
         [] (BrindleVelaDynAudioProcessor& p)
         {
             p.releaseResources();
             p.prepareToPlay (sampleRate, 512);
         }},
        {"reset", [] (BrindleVelaDynAudioProcessor& p) { p.reset(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        BrindleVelaDynAudioProcessor used;
        BrindleVelaDynAudioProcessor fresh;
        used.prepareToPlay (sampleRate, 512);
        fresh.prepareToPlay (sampleRate, 512);
        // Only one instance hears the loud passage. Any envelope or gain glide that survived the
        // call would make its next block differ from the fresh one's.
        driveLoud (used);
        c.call (used);

        juce::AudioBuffer<float> a (2, 512);
        fillTone (a, -6.0f);
        juce::AudioBuffer<float> b (a);
        juce::MidiBuffer midi;
        used.processBlock (a, midi);
        fresh.processBlock (b, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << "channel " << ch << " sample " << i;
        EXPECT_EQ (used.getGainReduction(), fresh.getGainReduction());
    }
}

// The input gain glides to a new setting along a 20 ms one-pole curve, so it covers 1 - 1/e
// of a step 20 ms after preparing, whatever the rate the host prepares with.
TEST (Processor, TimeConstantsFollowTheHostsSampleRate)
{
    constexpr float stepDb = 12.0f;
    // For the 12 dB step, 1 - 1/e covers about 7.59 dB, a linear gain of about 2.39. The glide
    // runs in decibels, so the fraction is taken before converting to gain.
    const double oneTimeConstantGain = std::pow (10.0, stepDb * (1.0 - std::exp (-1.0)) / 20.0);

    for (const double rate : {44100.0, 96000.0})
    {
        SCOPED_TRACE (rate);
        BrindleVelaDynAudioProcessor processor;
        for (const char* stageSwitch : {"cleanActive", "optoActive", "fetActive"})
            setParameter (processor, stageSwitch, 0.0f); // the stages pass the audio untouched
        setParameter (processor, "input", stepDb);
        processor.prepareToPlay (rate, 512);

        // A constant 1 comes out as the input gain itself.
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        // -1 means not reached yet; both loops stop at the first sample that gets there. Twenty
        // blocks are 10240 samples, about 107 ms at 96 kHz and 232 ms at 44.1 kHz, well beyond the
        // expected 20 ms.
        int reachedAt = -1;
        for (int block = 0; block < 20 && reachedAt < 0; ++block)
        {
            // The buffer holds the previous block's output by now, so the constant has to be
            // written again for each block.
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, 512);
            processor.processBlock (buffer, midi);
            for (int i = 0; i < 512 && reachedAt < 0; ++i)
                if (buffer.getSample (0, i) >= oneTimeConstantGain)
                    reachedAt = block * 512 + i;
        }
        ASSERT_GE (reachedAt, 0);
        // The sample at index n is the (n + 1)-th step of the glide.
        const double seconds = (reachedAt + 1) / rate;
        // At 44.1 kHz, 20 ms are 882 steps, so the crossing is expected at index 881. The
        // tolerance of one and a half samples lets rounding move it to a neighbouring sample, but
        // no further.
        EXPECT_NEAR (seconds, 0.020, 1.5 / rate);
    }
}

TEST (Processor, ReportsNoLatencyAfterPreparing)
{
    // One processor goes through all the setups in turn, so this covers preparing again as well,
    // including with a block size of 0.
    const std::pair<double, int> setups[] = {{44100.0, 512}, {96000.0, 64}, {48000.0, 0}, {192000.0, 4096}};
    BrindleVelaDynAudioProcessor processor;
    for (const auto& [rate, blockSize] : setups)
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz, " << blockSize << " samples");
        processor.prepareToPlay (rate, blockSize);
        EXPECT_EQ (processor.getLatencySamples(), 0);
    }
}

TEST (Processor, BlockWithoutTwoChannelsOrSamplesPassesUntouched)
{
    struct Case
    {
        const char* what;
        int channels;
        int samples;
    };
    const Case cases[] = {{"one channel", 1, 256}, {"no samples", 2, 0}, {"no channels", 0, 64}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        BrindleVelaDynAudioProcessor processor;
        processor.prepareToPlay (sampleRate, 512);
        // Loud audio first gives a nonzero reading, so the check below can tell a value left alone
        // from one that was cleared.
        driveLoud (processor, 20);
        const Triple before = processor.getGainReduction();
        ASSERT_TRUE (anyPositive (before));

        juce::AudioBuffer<float> buffer (c.channels, c.samples);
        fillTone (buffer, 0.0f);
        const juce::AudioBuffer<float> original (buffer);
        juce::MidiBuffer midi;
        addMidiNotes (midi);
        processor.processBlock (buffer, midi);

        // MIDI is dropped even though the audio is skipped.
        EXPECT_TRUE (midi.isEmpty());
        EXPECT_EQ (processor.getGainReduction(), before);
        // Without samples or channels this loop has nothing to compare, and those two cases rest
        // on the MIDI and gain reduction checks above.
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < c.samples; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), original.getSample (ch, i));
    }
}

TEST (Processor, ClearsTheMidiOfAProcessedBlock)
{
    BrindleVelaDynAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 128);
    juce::AudioBuffer<float> buffer (2, 128);
    fillTone (buffer, -12.0f);
    juce::MidiBuffer midi;
    addMidiNotes (midi);
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (midi.isEmpty());
}

// Only channels 0 and 1 are the plug-in's; anything beyond stays as the caller left it.
TEST (Processor, ProcessesOnlyTheFirstTwoOfMoreChannels)
{
    BrindleVelaDynAudioProcessor wide;
    BrindleVelaDynAudioProcessor stereo;
    wide.prepareToPlay (sampleRate, 256);
    stereo.prepareToPlay (sampleRate, 256);

    juce::AudioBuffer<float> three (3, 256);
    fillTone (three, 0.0f);
    juce::AudioBuffer<float> two (2, 256);
    fillTone (two, 0.0f);
    // Read before processing, since the buffer is overwritten in place.
    const float third = three.getSample (2, 100);

    juce::MidiBuffer midi;
    wide.processBlock (three, midi);
    stereo.processBlock (two, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (three.getSample (ch, i), two.getSample (ch, i));
    EXPECT_EQ (three.getSample (2, 100), third);
}

// A host may announce a block size of 0 or less, or send blocks longer than it announced:
// the audio is the same as with a properly prepared engine.
TEST (Processor, OddPreparedBlockSizesGiveTheSameAudio)
{
    BrindleVelaDynAudioProcessor reference;
    reference.prepareToPlay (sampleRate, 512);
    juce::AudioBuffer<float> expected (2, 512);
    fillTone (expected, 0.0f);
    const juce::AudioBuffer<float> input (expected);
    juce::MidiBuffer midi;
    reference.processBlock (expected, midi);

    // Each announced size is smaller than the 512 samples sent in one call, down to 511, which is
    // exceeded by a single sample.
    for (const int announced : {0, -1, 1, 64, 511})
    {
        SCOPED_TRACE (announced);
        BrindleVelaDynAudioProcessor processor;
        processor.prepareToPlay (sampleRate, announced);
        juce::AudioBuffer<float> buffer (input);
        processor.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), expected.getSample (ch, i)) << "sample " << i;
    }
}

#if VELA_TEST_HAS_MXCSR
TEST (Processor, RestoresTheCallersFloatingPointMode)
{
    constexpr unsigned int flushToZero = 0x8000;
    constexpr unsigned int denormalsAreZero = 0x0040;
    constexpr unsigned int exceptionFlags = 0x003f; // sticky status bits, not part of the mode
    const unsigned int original = _mm_getcsr();

    BrindleVelaDynAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    for (const unsigned int mode : {0u, flushToZero, denormalsAreZero, flushToZero | denormalsAreZero})
    {
        SCOPED_TRACE (mode);
        fillTone (buffer, -6.0f);
        // Takes the caller's rounding and exception masks, clears the status bits and sets just
        // the mode under test. From the usual x86 default of 0x1f80, both flush bits together give
        // 0x9fc0.
        const unsigned int before = (original & ~(flushToZero | denormalsAreZero | exceptionFlags)) | mode;
        _mm_setcsr (before);
        processor.processBlock (buffer, midi);
        const unsigned int after = _mm_getcsr();
        // The original mode comes back before the check, so neither the test framework nor the
        // next fillTone runs with altered flushing.
        _mm_setcsr (original);
        // The block's own arithmetic may raise status bits such as inexact, so they are left out
        // of the comparison.
        EXPECT_EQ (after & ~exceptionFlags, before);
    }
}

// Denormal samples, and products that would be denormal, come out as zero while the block
// is processed, even when the caller has the flush turned off. The engine alone, called
// in the caller's mode, keeps them: that is what makes the zero the processor's doing.
TEST (Processor, FlushesDenormalsToZeroWhileProcessing)
{
    constexpr unsigned int flushModes = 0x8000 | 0x0040; // flush-to-zero, denormals-are-zero
    struct Case
    {
        const char* what;
        float sample;
        float outputDb;
    };
    // Normal floats end near 1.175e-38, so the first two inputs are denormal already. In the
    // third, a cut of 18 dB is a factor of about 0.126, which takes the smallest normal float to
    // about 1.48e-39; there the product is denormal and not the input.
    const Case cases[] = {
        {"a denormal input", 1.0e-39f, 0.0f},
        {"a negative denormal input", -3.0e-40f, 0.0f},
        {"the smallest normal float through an output cut of 18 dB", 1.17549435e-38f, -18.0f},
    };
    // A failing ASSERT leaves the test at once, so a destructor puts the mode back. The member is
    // initialised on construction, before the mode is changed below.
    struct RestoreMode
    {
        const unsigned int saved = _mm_getcsr();
        ~RestoreMode() { _mm_setcsr (saved); }
    } restoreMode;
    _mm_setcsr (restoreMode.saved & ~flushModes);

    constexpr int blockSize = 480;
    constexpr int blocks = 20; // 200 ms: every smoother has settled
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        BrindleVelaDynAudioProcessor processor;
        setParameter (processor, "output", c.outputDb);
        processor.prepareToPlay (sampleRate, blockSize);
        ParameterSnapshot snapshot;
        snapshot.outputGainDb = c.outputDb;
        CompressorEngine engine;
        engine.prepare ({sampleRate, blockSize, 2});

        juce::AudioBuffer<float> viaProcessor (2, blockSize);
        juce::AudioBuffer<float> viaEngine (2, blockSize);
        juce::MidiBuffer midi;
        for (int block = 0; block < blocks; ++block)
        {
            // Both buffers are filled again for each block, as processing has overwritten them.
            for (auto* buffer : {&viaProcessor, &viaEngine})
                for (int ch = 0; ch < 2; ++ch)
                    juce::FloatVectorOperations::fill (buffer->getWritePointer (ch), c.sample, blockSize);
            processor.processBlock (viaProcessor, midi);
            engine.process (viaEngine.getWritePointer (0), viaEngine.getWritePointer (1), blockSize,
                            snapshot);
        }
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
            {
                // Flushing has to be off during these comparisons too: with denormals-are-zero
                // set, a denormal would compare equal to 0, failing the first check and hiding an
                // unflushed sample from the second. Only the last block is examined, after the
                // smoothers have settled.
                ASSERT_NE (viaEngine.getSample (ch, i), 0.0f) << "channel " << ch << " sample " << i;
                ASSERT_EQ (viaProcessor.getSample (ch, i), 0.0f) << "channel " << ch << " sample " << i;
            }
    }
}
#endif

TEST (Processor, MakesANewEditorEachTimeAndKeepsNone)
{
    BrindleVelaDynAudioProcessor processor;
    // createEditor hands ownership to the caller, hence the unique_ptr. Both editors must be gone
    // before the processor is, because an editor's destructor still reaches back to it.
    std::unique_ptr<juce::AudioProcessorEditor> first (processor.createEditor());
    std::unique_ptr<juce::AudioProcessorEditor> second (processor.createEditor());
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_NE (first.get(), second.get());
    EXPECT_EQ (first->getAudioProcessor(), &processor);
    first.reset();
    second.reset();
    // Calling createEditor directly doesn't register an active editor in JUCE;
    // createEditorIfNeeded is what does that.
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}
