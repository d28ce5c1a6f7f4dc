/*
 * Runs the host's fuzz loop: it reads the options, loads the bundle once, makes six sound states
 * with it and feeds it one case per iteration through tryState, stopping at the first problem. The
 * random choices come from one generator seeded once, so a seed and an iteration count replay the
 * same choices as long as the order of the draws is kept. A second thread times the trial under
 * way, sharing the current case with the loop under a mutex, and ends the process when a trial
 * hangs.
 */
#include "StateFuzz.h"

#include "PluginLoading.h"
#include "StateBlobs.h"
#include "StateFuzzCases.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int soundStates = 6;

struct FuzzOptions
{
    juce::File bundle;
    double seconds = 0.0;
    juce::int64 seed = 0;
    juce::int64 iterations = std::numeric_limits<juce::int64>::max();
    bool trace = false; // prints every state before loading it
};

// A state that hangs the plug-in, or that a sanitizer reports, is a failure like any other: when
// one trial runs longer than this, or a sanitizer ends the process, the watch prints the state.
constexpr double hangSeconds = 20.0;

void printFailure (const FuzzCase& fuzzCase, juce::int64 iteration, const juce::String& problem,
                   juce::int64 seed);

// Keeps a pointer to the case on trial, not a copy, so the loop has to call starting with nullptr
// before that case goes out of scope. The static pointer active holds one watch; a second would
// take the first one's place.
class TrialWatch
{
public:
    explicit TrialWatch (juce::int64 seedIn) : seed (seedIn), thread ([this] { watch(); })
    {
        active = this;
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback (&TrialWatch::sanitizerReport);
#endif
    }

    ~TrialWatch()
    {
        // Cleared first, so a sanitizer report that comes later, such as while the plug-in is
        // being unloaded, finds no watch and prints no case. The join then waits for at most about
        // one sleep of 100 ms.
        active = nullptr;
        stopping = true;
        thread.join();
    }

    // Also ends a trial: with nullptr the watch has nothing to time. The lock keeps the case, its
    // number and its start time in step, as the watch thread reads all three together.
    void starting (const FuzzCase* fuzzCase, juce::int64 iteration)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        current = fuzzCase;
        currentIteration = iteration;
        started = std::chrono::steady_clock::now();
    }

private:
    // Runs on the thread the sanitizer stopped, which holds no lock of ours.
    static void sanitizerReport()
    {
        if (active != nullptr && active->current != nullptr)
        {
            printFailure (*active->current, active->currentIteration, "the sanitizer report above",
                          active->seed);
            std::cout << std::flush;
        }
    }

    void watch()
    {
        while (!stopping)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
            const std::lock_guard<std::mutex> lock (mutex);
            if (current != nullptr &&
                std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count() >
                    hangSeconds)
            {
                printFailure (*current, currentIteration,
                              "hangs (still loading after " + juce::String (hangSeconds) + " s)", seed);
                // _Exit runs no destructors and need not flush streams, hence the flush here. A
                // normal return is out of reach, because the loop's thread is still inside the
                // trial.
                std::cout << std::flush;
                std::_Exit (1);
            }
        }
    }

    const juce::int64 seed;
    std::mutex mutex;
    const FuzzCase* current = nullptr;
    juce::int64 currentIteration = 0;
    std::chrono::steady_clock::time_point started;
    std::atomic<bool> stopping{false};
    // Declared after the members that watch() reads: members are initialised in this order, and
    // the thread starts running as soon as it is constructed.
    std::thread thread;
    static inline TrialWatch* active = nullptr;
};

bool parse (const juce::StringArray& args, FuzzOptions& options)
{
    options.bundle = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    options.seed = juce::Time::currentTimeMillis();
    for (int i = 1; i < args.size(); ++i)
    {
        const juce::String& option = args[i];
        if (option == "--trace")
        {
            options.trace = true;
            continue;
        }
        // The options handled from here on take a value, so one that ends the command line is
        // refused.
        if (i + 1 == args.size())
            return false;
        const juce::String& value = args[++i];
        if (option == "--state-fuzz")
            options.seconds = value.getDoubleValue();
        else if (option == "--seed")
            options.seed = value.getLargeIntValue();
        else if (option == "--iterations")
            options.iterations = value.getLargeIntValue();
        else
            return false;
    }
    // Text that is no number reads as 0, so "--state-fuzz abc" fails here, and so does a command
    // line without SECONDS.
    return options.seconds > 0.0 && options.iterations > 0;
}

void printFailure (const FuzzCase& fuzzCase, juce::int64 iteration, const juce::String& problem,
                   juce::int64 seed)
{
    // Iterations count from 0: a failure at iteration 41 prints "--iterations 42", which makes the
    // failing case the last one of the replay.
    std::cout << "FAIL  iteration " << iteration << ", " << fuzzCase.family << ": " << problem << "\n"
              << "      replay: --seed " << seed << " --iterations " << iteration + 1 << "\n"
              << "      blob (" << fuzzCase.blob.getSize() << " bytes): " << toHex (fuzzCase.blob) << "\n";
}
} // namespace

bool wantsStateFuzz (const juce::StringArray& args)
{
    return args.contains ("--state-fuzz");
}

int runStateFuzz (const juce::StringArray& args)
{
    FuzzOptions options;
    if (!parse (args, options))
    {
        std::cerr << "usage: vela_host <bundle> --state-fuzz SECONDS [--seed N] [--iterations N] [--trace]\n";
        return 2;
    }
    std::cout << "state fuzz: seed " << options.seed << ", up to " << options.seconds << " s\n" << std::flush;

    juce::String error;
    LoadedPlugin plugin = loadVelaDyn (options.bundle, sampleRate, trialBlockSize, error);
    if (plugin.instance == nullptr)
    {
        std::cout << "FAIL  the plug-in does not load: " << error << "\n";
        return 1;
    }
    auto& instance = *plugin.instance;
    instance.prepareToPlay (sampleRate, trialBlockSize);

    juce::Random random (options.seed);
    std::vector<SoundState> sounds;
    for (int i = 0; i < soundStates; ++i)
        sounds.push_back (makeSoundState (instance, random));

    std::map<juce::String, juce::int64> perFamily;
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&]
    { return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count(); };
    // The first iterations cut the first state to 0, 1, 2 bytes and so on, up to one byte less
    // than its full length; random families follow.
    const size_t truncations = sounds.front().blob.getSize();

    TrialWatch watch (options.seed);
    juce::int64 iteration = 0;
    for (; iteration < options.iterations && elapsed() < options.seconds; ++iteration)
    {
        // Both indices are drawn even while truncations run and leave them unused. The offset of 1
        // to 5 keeps the two states apart: base 4 with a draw of 3 gives (4 + 1 + 3) % 6 = 2.
        const auto baseIndex = static_cast<size_t> (random.nextInt (soundStates));
        const auto beforeIndex =
            (baseIndex + 1 + static_cast<size_t> (random.nextInt (soundStates - 1))) % soundStates;
        const FuzzCase fuzzCase = static_cast<size_t> (iteration) < truncations
                                      ? truncatedState (sounds.front(), static_cast<size_t> (iteration))
                                      : randomFuzzCase (random, sounds[baseIndex]);
        const SoundState& before =
            static_cast<size_t> (iteration) < truncations ? sounds.back() : sounds[beforeIndex];
        if (options.trace)
            std::cout << "iteration " << iteration << ", " << fuzzCase.family << ": " << toHex (fuzzCase.blob)
                      << std::endl;
        watch.starting (&fuzzCase, iteration);
        const juce::String problem =
            tryState (instance, before, fuzzCase.blob, fuzzCase.expectation, iteration % 64 == 63);
        watch.starting (nullptr, iteration);
        if (problem.isNotEmpty())
        {
            printFailure (fuzzCase, iteration, problem, options.seed);
            return 1;
        }
        ++perFamily[fuzzCase.family];
    }

    const double seconds = elapsed();
    std::cout << "state fuzz: " << iteration << " states in " << juce::String (seconds, 1) << " s ("
              << juce::String (static_cast<double> (iteration) / seconds, 0)
              << " per second), all as expected\n";
    for (const auto& [family, count] : perFamily)
        std::cout << "  " << count << "  " << family << "\n";
    return 0;
}
