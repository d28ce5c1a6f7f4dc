#include "BenchSignal.h"

#include "engine/CompressorStage.h"
#include "engine/StagePresets.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <chrono>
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

    void next()
    {
        position += blockSize;
        if (position + blockSize > work.left.size())
        {
            work = signal();
            position = 0;
        }
    }

    float* left() { return work.left.data() + position; }
    float* right() { return work.right.data() + position; }
};

// The yardstick: a stock stereo compressor with comparable settings.
struct Peer
{
    juce::dsp::Compressor<float> compressor;

    Peer()
    {
        compressor.setThreshold (-18.0f);
        compressor.setRatio (3.0f);
        compressor.setAttack (5.0f);
        compressor.setRelease (100.0f);
        compressor.prepare (juce::dsp::ProcessSpec{sampleRate, blockSize, 2});
    }

    void process (float* left, float* right)
    {
        float* channels[] = {left, right};
        juce::dsp::AudioBlock<float> block (channels, 2, blockSize);
        compressor.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
};

using Clock = std::chrono::steady_clock;

double secondsOf (Clock::duration d)
{
    return std::chrono::duration<double> (d).count();
}

// Times one block of the peer and then the same block of ours, alternately, so that
// both see the same machine load; this machine is shared, and the ratio of the two is
// what counts. The benchmark's own time column covers both; the counters split it.
template <typename Ours> void runAgainstPeer (benchmark::State& state, Ours&& processOurs)
{
    juce::ScopedNoDenormals noDenormals;
    Peer peer;
    BlockFeed peerFeed;
    BlockFeed ourFeed;
    double peerSeconds = 0.0;
    double ourSeconds = 0.0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        peer.process (peerFeed.left(), peerFeed.right());
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        processOurs (ourFeed.left(), ourFeed.right());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        peerSeconds += secondsOf (t1 - t0);
        ourSeconds += secondsOf (t2 - t1);
        peerFeed.next();
        ourFeed.next();
    }
    const double samples = static_cast<double> (state.iterations()) * blockSize;
    state.counters["ns_per_stereo_sample"] = ourSeconds * 1e9 / samples;
    state.counters["peer_ns_per_stereo_sample"] = peerSeconds * 1e9 / samples;
    state.counters["ratio_to_peer"] = peerSeconds > 0.0 ? ourSeconds / peerSeconds : 0.0;
}

void runStage (benchmark::State& state, StageSettings (*settings)(), float smoothingMs, float amount)
{
    CompressorStage stage;
    stage.prepare (EngineSpec{sampleRate, blockSize, 2}, settings(), smoothingMs);
    runAgainstPeer (state,
                    [&] (float* left, float* right) { stage.process (left, right, blockSize, amount); });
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

// Switched off and faded out: every block takes the skip test only.
void stageAtRest (benchmark::State& state)
{
    runStage (state, optoStageSettings, 20.0f, 0.0f);
}

// Prints the usual table, then each stage's cost and its multiple of the peer's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
        {
            // With repetitions the median stands for the benchmark; otherwise the single run.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && !(run.run_type == Run::RT_Iteration && run.repetitions <= 1))
                continue;
            const auto value = [&run] (const char* name)
            {
                const auto found = run.counters.find (name);
                return found == run.counters.end() ? 0.0 : found->second.value;
            };
            results[run.run_name.function_name] = {
                value ("ns_per_stereo_sample"), value ("peer_ns_per_stereo_sample"), value ("ratio_to_peer")};
        }
    }

    void printRatios() const
    {
        std::printf (
            "\nCost per stereo sample, timed block by block against juce::dsp::Compressor<float>:\n");
        for (const auto& [name, r] : results)
            std::printf ("  %-12s %8.3f ns   peer %7.3f ns   %6.3fx\n", name.c_str(), r.ours, r.peer,
                         r.ratio);
    }

private:
    struct Result
    {
        double ours = 0.0;
        double peer = 0.0;
        double ratio = 0.0;
    };
    std::map<std::string, Result> results;
};
} // namespace

BENCHMARK (variMuStage);
BENCHMARK (optoStage);
BENCHMARK (fetStage);
BENCHMARK (stageAtRest);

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
