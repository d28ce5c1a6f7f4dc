/*
 * Measures how long the host's project load takes for the known reproducers and for a run of
 * random cases, then prints the ten slowest and the median. One plug-in instance serves all loads,
 * and it is put back into the same earlier state before each timed one. The seed drives the sound
 * states and the random cases through a single generator.
 */
#include "StateBench.h"

#include "PluginLoading.h"
#include "StateFuzzCases.h"
#include "StateReproducers.h"

#include <algorithm>
#include <chrono>
#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;

// One timed load; bytes counts the component's blob, not the larger host state wrapped around it.
struct Timing
{
    double milliseconds = 0.0;
    juce::String what;
    size_t bytes = 0;
};

double millisecondsToLoad (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& before,
                           const juce::MemoryBlock& blob)
{
    // This reset stays outside the clock, so each timed load starts from the same state and not
    // from what the previous blob left behind.
    loadComponentState (plugin, before);
    const auto start = std::chrono::steady_clock::now();
    loadComponentState (plugin, blob);
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

bool wantsStateBench (const juce::StringArray& args)
{
    return args.contains ("--state-bench");
}

int runStateBench (const juce::StringArray& args)
{
    juce::int64 seed = 1;
    int count = 20000;
    // Stopping one short of the end guarantees that args[i + 1] exists. Words that match neither
    // option are passed over.
    for (int i = 1; i + 1 < args.size(); ++i)
    {
        if (args[i] == "--seed")
            seed = args[i + 1].getLargeIntValue();
        else if (args[i] == "--count")
            count = args[i + 1].getIntValue();
    }

    juce::String error;
    LoadedPlugin plugin = loadVelaDyn (juce::File::getCurrentWorkingDirectory().getChildFile (args[0]),
                                       sampleRate, trialBlockSize, error);
    if (plugin.instance == nullptr)
    {
        std::cout << "the plug-in does not load: " << error << "\n";
        return 1;
    }
    auto& instance = *plugin.instance;
    instance.prepareToPlay (sampleRate, trialBlockSize);

    // The order of draws is part of what a seed means: sound, then before, then the cases. Another
    // draw in between would change every later case.
    juce::Random random (seed);
    const SoundState sound = makeSoundState (instance, random);
    const SoundState before = makeSoundState (instance, random);

    std::vector<Timing> timings;
    for (const NamedState& reproducer : makeStateReproducers (sound))
        timings.push_back ({millisecondsToLoad (instance, before.blob, reproducer.blob), reproducer.what,
                            reproducer.blob.getSize()});
    for (int i = 0; i < count; ++i)
    {
        const FuzzCase fuzzCase = randomFuzzCase (random, sound);
        timings.push_back ({millisecondsToLoad (instance, before.blob, fuzzCase.blob), fuzzCase.family,
                            fuzzCase.blob.getSize()});
    }

    // The descending order serves both outputs: the first ten entries are the slowest, and the
    // middle entry is the median.
    std::sort (timings.begin(), timings.end(),
               [] (const Timing& a, const Timing& b) { return a.milliseconds > b.milliseconds; });
    std::cout << "restore times over " << timings.size() << " states (seed " << seed << "), slowest first:\n";
    for (size_t i = 0; i < std::min<size_t> (10, timings.size()); ++i)
        std::cout << "  " << juce::String (timings[i].milliseconds, 3) << " ms  " << timings[i].what << " ("
                  << timings[i].bytes << " bytes)\n";
    std::cout << "median " << juce::String (timings[timings.size() / 2].milliseconds, 3) << " ms\n";
    return 0;
}
