/*
 * Runs processBlock on a second thread while the test's own thread works on the same processor.
 * The processor is prepared and two states are saved before the audio thread starts. From then on
 * the threads share the processor and three atomics, and the results are judged once the audio
 * thread has been joined.
 */
#include "ProcessorTestSupport.h"

#include <atomic>
#include <thread>

using namespace processor_test;

// The host's audio thread runs blocks while its user-interface thread (this one) automates
// parameters, saves and restores state and reads the meters' values.
TEST (ProcessorThreads, AudioThreadRunsWhileTheUserInterfaceThreadWorks)
{
    BrindleVelaDynAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 256);

    setParameter (processor, "clean", 0.9f);
    juce::MemoryBlock stateA;
    processor.getStateInformation (stateA);
    setParameter (processor, "clean", 0.2f);
    setParameter (processor, "mix", 0.5f);
    juce::MemoryBlock stateB;
    processor.getStateInformation (stateB);

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::atomic<bool> outputFinite{true};

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            // The block count keeps the loop going until at least 50 blocks have run, even if stop
            // is set before the audio thread gets going.
            for (int offset = 0; !stop.load() || blocks.load() < 50; offset += 256)
            {
                fillTone (buffer, 0.0f, offset);
                processor.processBlock (buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 256; ++i)
                        if (!std::isfinite (buffer.getSample (ch, i)))
                            outputFinite = false;
                blocks.fetch_add (1);
            }
        });

    const char* const ids[] = {"input", "clean",     "cleanActive", "opto",  "optoActive",
                               "fet",   "fetActive", "mix",         "output"};
    // A plain bool is enough here, since only this thread touches it.
    bool metersSane = true;
    for (int round = 0; round < 1500; ++round)
    {
        // All ids get the same normalised value in a round: rounds 0, 1 and 2 give 0.3, 1.0 and
        // 0.6, and eleven rounds cover 0.0 to 1.0 in tenths.
        for (const char* id : ids)
            processor.parameters.getParameter (id)->setValueNotifyingHost (
                static_cast<float> ((round * 7 + 3) % 11) / 10.0f);

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        processor.setStateInformation ((round % 2 == 0 ? stateA : stateB).getData(),
                                       static_cast<int> ((round % 2 == 0 ? stateA : stateB).getSize()));
        if (round % 3 == 0)
            processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

        for (const float value : processor.getGainReduction())
            if (!std::isfinite (value) || value < 0.0f)
                metersSane = false;
        std::this_thread::yield();
    }
    stop = true;
    // Joined before the checks so that the counts are final, and before the locals captured by
    // reference go out of scope.
    audio.join();

    EXPECT_GE (blocks.load(), 50);
    EXPECT_TRUE (outputFinite.load());
    EXPECT_TRUE (metersSane);
}
