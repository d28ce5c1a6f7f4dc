#include "BenchSignal.h"

#include "engine/CompressorStage.h"
#include "engine/StagePresets.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr uint32_t blockSize = 512;
constexpr size_t signalLength = 48000 * 8;

const BenchSignal& signal()
{
    static const BenchSignal s = BenchSignal::make (signalLength, sampleRate);
    return s;
}

// Walks a working copy of the test signal block by block, processed in place. The copy
// is refreshed, off the clock, only when a pass is complete, so every processor sees the
// same input however often the benchmark loops.
struct BlockFeed
{
    BenchSignal work = signal();
    size_t position = 0;

    void next (benchmark::State& state)
    {
        position += blockSize;
        if (position + blockSize > work.left.size())
        {
            state.PauseTiming();
            work = signal();
            position = 0;
            state.ResumeTiming();
        }
    }

    float* left() { return work.left.data() + position; }
    float* right() { return work.right.data() + position; }
};

void setPerSampleCounter (benchmark::State& state)
{
    // Inverted rate: seconds per sample, scaled so that the figure reads in nanoseconds.
    state.counters["ns_per_stereo_sample"] =
        benchmark::Counter (static_cast<double> (blockSize) * 1e-9,
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void runStage (benchmark::State& state, StageSettings (*settings)(), float smoothingMs, float amount)
{
    juce::ScopedNoDenormals noDenormals;
    CompressorStage stage;
    stage.prepare (EngineSpec{sampleRate, blockSize, 2}, settings(), smoothingMs);
    BlockFeed feed;
    for (auto _ : state)
    {
        stage.process (feed.left(), feed.right(), blockSize, amount);
        benchmark::DoNotOptimize (feed.left());
        feed.next (state);
        benchmark::ClobberMemory();
    }
    setPerSampleCounter (state);
}

void variMuStage (benchmark::State& state)
{
    runStage (state, variMuStageSettings, 20.0f, 0.5f);
}

void optoStage (benchmark::State& state)
{
    runStage (state, optoStageSettings, 20.0f, 0.5f);
}

void fetStage (benchmark::State& state)
{
    runStage (state, fetStageSettings, 10.0f, 0.5f);
}

void stageAtRest (benchmark::State& state)
{
    runStage (state, optoStageSettings, 20.0f, 0.0f);
}

void peerCompressor (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    juce::dsp::Compressor<float> compressor;
    compressor.setThreshold (-18.0f);
    compressor.setRatio (3.0f);
    compressor.setAttack (5.0f);
    compressor.setRelease (100.0f);
    compressor.prepare (juce::dsp::ProcessSpec{sampleRate, blockSize, 2});
    BlockFeed feed;
    for (auto _ : state)
    {
        float* channels[] = {feed.left(), feed.right()};
        juce::dsp::AudioBlock<float> block (channels, 2, blockSize);
        compressor.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (feed.left());
        benchmark::ClobberMemory();
        feed.next (state);
    }
    setPerSampleCounter (state);
}

// Prints the usual table, then each measurement as a multiple of the peer's cost.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
        {
            // With repetitions the minimum stands for the benchmark; otherwise the single run.
            const auto found = run.counters.find ("ns_per_stereo_sample");
            if (found == run.counters.end())
                continue;
            const bool fastestRun = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if (fastestRun || (run.run_type == Run::RT_Iteration && run.repetitions <= 1))
                nsPerSample[run.run_name.function_name] = found->second.value;
        }
    }

    void printRatios() const
    {
        const auto peer = nsPerSample.find ("peerCompressor");
        if (peer == nsPerSample.end() || peer->second <= 0.0)
            return;
        std::printf ("\nCost per stereo sample against juce::dsp::Compressor<float> (%.3f ns):\n",
                     peer->second);
        for (const auto& [name, ns] : nsPerSample)
            if (name != "peerCompressor")
                std::printf ("  %-14s %8.3f ns  %6.3fx\n", name.c_str(), ns, ns / peer->second);
    }

private:
    std::map<std::string, double> nsPerSample;
};
} // namespace

// This machine is shared: with --benchmark_repetitions the least disturbed run (the
// minimum) is the figure compared.
double fastest (const std::vector<double>& values)
{
    return values.empty () ? 0.0 : *std::min_element (values.begin (), values.end ());
}

BENCHMARK (peerCompressor)->ComputeStatistics ("min", fastest);
BENCHMARK (variMuStage)->ComputeStatistics ("min", fastest);
BENCHMARK (optoStage)->ComputeStatistics ("min", fastest);
BENCHMARK (fetStage)->ComputeStatistics ("min", fastest);
BENCHMARK (stageAtRest)->ComputeStatistics ("min", fastest);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    signal();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
