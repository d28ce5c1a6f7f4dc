// processBlock of the whole plug-in at 48 kHz in 512-sample stereo blocks, and the peer: three
// juce::dsp::Compressor<float> in series on the same signal. Prints our cost as a ratio to it.

#include "BenchSignal.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <iomanip>
#include <iostream>
#include <map>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Built on the first call and then shared, so the plug-in and the peer get identical input: 12 s,
// which is 576,000 samples per channel.
const juce::AudioBuffer<float>& signal()
{
    static const juce::AudioBuffer<float> s = []
    {
        const auto music = BenchSignal::make (static_cast<size_t> (12.0 * sampleRate), sampleRate);
        juce::AudioBuffer<float> buffer (2, static_cast<int> (music.left.size()));
        buffer.copyFrom (0, 0, music.left.data(), buffer.getNumSamples());
        buffer.copyFrom (1, 0, music.right.data(), buffer.getNumSamples());
        return buffer;
    }();
    return s;
}

// Copies the next block of the signal into the work buffer, wrapping around at its end.
class BlockFeeder
{
public:
    BlockFeeder() : buffer (2, blockSize) {}

    // Processing happens in place, so each block is copied afresh; otherwise a benchmark would
    // compress its own output again. The returned reference is to the one work buffer and is
    // overwritten by the next call.
    juce::AudioBuffer<float>& next()
    {
        const auto& s = signal();
        // Only whole blocks are handed out. 576,000 samples make exactly 1125 blocks of 512, so
        // nothing is left over before the wrap.
        if (position + blockSize > s.getNumSamples())
            position = 0;
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, s, ch, position, blockSize);
        position += blockSize;
        return buffer;
    }

private:
    juce::AudioBuffer<float> buffer;
    int position = 0;
};

// A left and right pair counts as one item, so the reported item rate is in stereo samples: 512
// for each iteration.
void countSamples (benchmark::State& state)
{
    state.SetItemsProcessed (state.iterations() * blockSize); // stereo samples
}

void runProcessor (benchmark::State& state, bool stagesOn)
{
    BrindleVelaDynAudioProcessor processor;
    // Parameter values are normalised here, so 0 is the off end of each switch. They are set
    // before prepareToPlay, so preparation already sees the stages as off.
    if (!stagesOn)
        for (const char* id : {"cleanActive", "optoActive", "fetActive"})
            processor.parameters.getParameter (id)->setValueNotifyingHost (0.0f);
    processor.prepareToPlay (sampleRate, blockSize);

    BlockFeeder feeder;
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        auto& block = feeder.next();
        processor.processBlock (block, midi);
        // Makes the output count as used, so the compiler cannot drop the work that produced it.
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    countSamples (state);
}

void VelaDynDefaults (benchmark::State& state)
{
    runProcessor (state, true);
}
void VelaDynAllStagesOff (benchmark::State& state)
{
    runProcessor (state, false);
}

void PeerThreeJuceCompressors (benchmark::State& state)
{
    std::array<juce::dsp::Compressor<float>, 3> compressors;
    // Each compressor is prepared for the same rate, block size and two channels that the feeder
    // delivers.
    const juce::dsp::ProcessSpec spec{sampleRate, static_cast<juce::uint32> (blockSize), 2};
    for (auto& c : compressors)
    {
        c.setThreshold (-18.0f);
        c.setRatio (3.0f);
        c.setAttack (5.0f);
        c.setRelease (100.0f);
        c.prepare (spec);
    }

    BlockFeeder feeder;
    for (auto _ : state)
    {
        auto& block = feeder.next();
        juce::ScopedNoDenormals noDenormals; // as the plug-in does for every block
        // The block only refers to the feeder's buffer, so each compressor reads what the one
        // before it wrote, in series.
        juce::dsp::AudioBlock<float> audio (block);
        juce::dsp::ProcessContextReplacing<float> context (audio);
        for (auto& c : compressors)
            c.process (context);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    countSamples (state);
}

BENCHMARK (VelaDynDefaults);
BENCHMARK (VelaDynAllStagesOff);
BENCHMARK (PeerThreeJuceCompressors);

// Keeps each run's time per iteration so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Collects the times first, then passes the runs on for the usual table. Single runs and
    // medians go to separate maps, so a median is never overwritten by a repetition.
    void ReportRuns (const std::vector<Run>& runs) override
    {
        // With repetitions the median stands for the benchmark; otherwise its single run.
        for (const Run& run : runs)
        {
            if (run.error_occurred)
                continue;
            // The function name carries no suffix for repetitions or aggregates, so it matches the
            // plain names that printSummary looks up.
            const std::string& name = run.run_name.function_name;
            // The adjusted time is in the run's own unit; the multiplier is units per second, so
            // 500,000 ns becomes 0.0005 s.
            const double seconds =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier (run.time_unit);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[name] = seconds;
            else if (run.run_type == Run::RT_Iteration)
                timePerIteration[name] = seconds;
        }
        ConsoleReporter::ReportRuns (runs);
    }

    void printSummary() const
    {
        // Prefers the median and falls back to the single run. A benchmark that was filtered out
        // or failed yields 0, which the loop below skips.
        const auto find = [&] (const char* name)
        {
            if (const auto median = medians.find (name); median != medians.end())
                return median->second;
            const auto it = timePerIteration.find (name);
            return it != timePerIteration.end() ? it->second : 0.0;
        };
        const double peer = find ("PeerThreeJuceCompressors");
        std::cout << "\nPer stereo sample at 48 kHz, " << blockSize << "-sample blocks (CPU time):\n";
        for (const char* name : {"VelaDynDefaults", "VelaDynAllStagesOff", "PeerThreeJuceCompressors"})
        {
            const double seconds = find (name);
            if (seconds <= 0.0)
                continue;
            // A block that takes 0.0001024 s costs 200.0 ns per stereo sample; it lasts 512/48000
            // s, so that is 104x real time.
            std::cout << "  " << std::left << std::setw (26) << name << std::right << std::fixed
                      << std::setprecision (1) << std::setw (8) << seconds / blockSize * 1.0e9 << " ns   "
                      << std::setw (8) << std::setprecision (0) << (blockSize / sampleRate) / seconds
                      << "x real time";
            const auto target = targets.find (name);
            // The peer has no target, so its row ends without a ratio, and so do the others when
            // the peer was not run.
            if (peer > 0.0 && target != targets.end())
            {
                const double ratio = seconds / peer;
                std::cout << "   " << std::setprecision (2) << ratio
                          << "x the peer (target <= " << target->second << ", "
                          << (ratio <= target->second ? "met" : "missed") << ")";
            }
            std::cout << '\n';
        }
    }

private:
    std::map<std::string, double> timePerIteration; // seconds
    std::map<std::string, double> medians;
    // Highest accepted cost as a multiple of all three peer compressors together. A miss is only
    // printed and does not change the exit code.
    const std::map<std::string, double> targets = {{"VelaDynDefaults", 2.0}, {"VelaDynAllStagesOff", 0.1}};
};
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce; // the parameter tree starts a timer
    // Removes the options it recognises from argv, so whatever remains can be reported as unknown.
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
