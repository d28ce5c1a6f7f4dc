/*
 * Times each restore in two ways, as a bare IComponent::setState call and as the host's whole
 * project load, so that the plug-in's share can be told from the host's. Both measurements use the
 * same instance and the same blob, and each is preceded by an untimed load of a fixed earlier
 * state. The results gather in one list, which is sorted and printed once per measurement.
 */
#include "StateBench.h"

#include "PluginLoading.h"
#include "StateFuzzCases.h"
#include "StateReproducers.h"

// The SDK's headers are not ours to keep free of warnings.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wconversion", "-Wpedantic", "-Wextra")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <algorithm>
#include <chrono>
#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;

struct Timing
{
    double componentMs = 0.0; // IComponent::setState alone: the plug-in's part
    double projectMs = 0.0;   // the host's whole project load around it
    juce::String what;
    size_t bytes = 0;
};

// getExtensions calls back the visit method that fits the plug-in's format. For a VST3 that fills
// in the pointer; for another format it stays null, which the caller checks. The pointer is
// borrowed from the instance and must not be used after the instance is gone.
Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& plugin)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;
    plugin.getExtensions (visitor);
    return visitor.component;
}

double millisecondsInSetState (Steinberg::Vst::IComponent& component, const juce::MemoryBlock& blob)
{
    Steinberg::MemoryStream stream;
    // The stream's write takes a non-const pointer although it only reads from it, hence the cast.
    stream.write (const_cast<void*> (blob.getData()), static_cast<Steinberg::int32> (blob.getSize()),
                  nullptr);
    // Writing leaves the position at the end of the stream; without going back to the start,
    // setState would find nothing to read.
    stream.seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
    const auto start = std::chrono::steady_clock::now();
    // The result is not looked at, so a blob that the plug-in refuses is timed like one that it
    // accepts.
    component.setState (&stream);
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

Timing timeRestore (juce::AudioPluginInstance& plugin, Steinberg::Vst::IComponent& component,
                    const juce::MemoryBlock& before, const juce::MemoryBlock& blob, const juce::String& what)
{
    // The values follow the order of Timing's fields, so reordering the struct means changing this
    // line too. Both times are filled in below.
    Timing timing{0.0, 0.0, what, blob.getSize()};
    millisecondsInSetState (component, before);
    timing.componentMs = millisecondsInSetState (component, blob);

    // The first measurement has left the instance in the blob's state, so it is reset again, this
    // time through the host, before the second clock starts.
    loadComponentState (plugin, before);
    const auto start = std::chrono::steady_clock::now();
    loadComponentState (plugin, blob);
    timing.projectMs =
        std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    return timing;
}

// The member pointer chooses which time to sort and print by, so one function serves both reports.
// It reorders the caller's list, which is harmless between reports because each call sorts afresh.
void printSlowest (std::vector<Timing>& timings, double Timing::*field, const char* title)
{
    std::sort (timings.begin(), timings.end(),
               [field] (const Timing& a, const Timing& b) { return a.*field > b.*field; });
    std::cout << title << ", slowest first:\n";
    for (size_t i = 0; i < std::min<size_t> (5, timings.size()); ++i)
        std::cout << "  " << juce::String (timings[i].*field, 3) << " ms  " << timings[i].what << " ("
                  << timings[i].bytes << " bytes)\n";
    // The middle entry is the median only because the list has just been sorted by the same field;
    // with five timings it is index 2, the third slowest.
    std::cout << "  median " << juce::String (timings[timings.size() / 2].*field, 3) << " ms\n";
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
    // The value after an option is also visited as a word of its own, but a number matches neither
    // name and is passed over.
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

    // One generator feeds everything below, so a seed repeats a run only while the draws keep this
    // order.
    juce::Random random (seed);
    const SoundState sound = makeSoundState (instance, random);
    const SoundState before = makeSoundState (instance, random);

    // Fetched once for all timings; it stays valid because plugin holds the instance until the
    // function returns.
    Steinberg::Vst::IComponent* component = componentOf (instance);
    if (component == nullptr)
    {
        std::cout << "the plug-in has no IComponent\n";
        return 1;
    }

    std::vector<Timing> timings;
    for (const NamedState& reproducer : makeStateReproducers (sound))
        timings.push_back (timeRestore (instance, *component, before.blob, reproducer.blob, reproducer.what));
    // A count of zero, which is also what text that is not a number converts to, skips this loop
    // and leaves just the reproducers.
    for (int i = 0; i < count; ++i)
    {
        const FuzzCase fuzzCase = randomFuzzCase (random, sound);
        timings.push_back (timeRestore (instance, *component, before.blob, fuzzCase.blob, fuzzCase.family));
    }

    std::cout << "restore times over " << timings.size() << " states (seed " << seed << ")\n";
    printSlowest (timings, &Timing::componentMs, "IComponent::setState (the plug-in's restore)");
    printSlowest (timings, &Timing::projectMs, "the host's whole project load (its own unwrapping included)");
    return 0;
}
