/*
 * Runs a fixed list of state blobs, and one over-long audio block, through the loaded plug-in and
 * reports each result. makeStateReproducers derives the blobs from one sound state and pairs each
 * with its expectation; checkStateReproducers loads the plug-in, makes that sound state and a
 * second one to start from, and hands each pair to tryState. The over-long block is checked first,
 * in instances of its own, so the state cases start from a fresh one. A plug-in that does not load
 * gives a failed report instead of a crash.
 */
#include "StateReproducers.h"

#include "PluginLoading.h"
#include "Render.h"
#include "StateBlobs.h"
#include "StateTrial.h"

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
const juce::String declaration ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> ");

// The trailer's property count sits after the tree's type and its zero byte.
juce::MemoryBlock withTrailerCountLengthChanged (const juce::MemoryBlock& blob, std::uint8_t countLength)
{
    juce::MemoryBlock changed (blob);
    // The tree begins 8 bytes after the plug-in's own data, so the blob must still have its
    // trailer or the write below would miss it.
    const size_t treeStart = withoutTrailer (blob).getSize() + 8;
    // The tree's type with its zero byte takes 16 bytes. JUCE stores a compressed integer as a
    // length byte followed by that many value bytes, so a 4 here makes the bytes behind the count
    // be read as part of it.
    changed[treeStart + 16] = static_cast<char> (countLength);
    return changed;
}

} // namespace

std::vector<NamedState> makeStateReproducers (const SoundState& sound)
{
    const juce::MemoryBlock main = withoutTrailer (sound.blob);
    const bool bypassed = sound.values[bypassIndex] >= 0.5f;
    // The main part alone must restore every parameter but Bypass, which has to keep the value it
    // had before the load.
    const auto mainOnly = StateExpectation::accepted().setsAll (sound.values, false);
    const auto refused = StateExpectation::refused();
    const juce::MemoryBlock marker = bytesOf ("JUCEPrivateData");

    // The sizes in the short blobs are little-endian and fit their contents: 8 bytes of size and
    // the 15 of the marker make 23, and 0x0c is the 9 characters of "<a><b></a" plus 3 more bytes.
    // A size of 2^32+1 becomes 1 when cut to 32 bits, so it stands next to the case of size 1.
    // Where accepted() is given with nothing set, every parameter must keep its exact bits.
    return {
        {"the sound state: accepted with its bypass", sound.blob,
         StateExpectation::accepted().setsAll (sound.values, true)},
        {"the sound state without its trailer: accepted, bypass kept", main, mainOnly},
        {"trailer size 2^32+1, 23 bytes: refused", concatenated (fromHex ("0100000001000000"), marker),
         refused},
        {"24 bytes ending in the lead byte of a 4-byte UTF-8 sequence: refused",
         concatenated (fromHex ("5643322110000000"),
                       concatenated (bytesOf ("<a>bbbbbbbbbbbb"), fromHex ("f0"))),
         refused},
        {"trailer size 1, 23 bytes: refused", concatenated (fromHex ("0100000000000000"), marker), refused},
        {"trailer size 2^63 behind a sound state: trailer ignored",
         withTrailerClaiming (main, bypassTree (!bypassed), std::uint64_t (1) << 63), mainOnly},
        {"trailer tree nested 50000 deep: trailer ignored", withTrailer (main, treeNestedDeep (50000)),
         mainOnly},
        {"trailer tree claiming 2^27-1 properties: trailer ignored",
         withTrailer (main, treeClaimingProperties ((1u << 27) - 1)), mainOnly},
        {"trailer array claiming 2^26-1 elements: trailer ignored",
         withTrailer (main, treeWithArrayClaiming ((1u << 26) - 1)), mainOnly},
        {"trailer tree claiming 2^31-1 children: trailer ignored",
         withTrailer (main, treeClaimingChildren ((1u << 31) - 1)), mainOnly},
        {"one changed byte of a sound state (the trailer's property count): trailer ignored",
         withTrailerCountLengthChanged (sound.blob, 4), mainOnly},
        {"\"<a><b></a\" and a broken UTF-8 sequence at the end: refused",
         concatenated (fromHex ("564332210c000000"),
                       concatenated (bytesOf ("<a><b></a"), fromHex ("da4d3e"))),
         refused},
        {"XML nested 30000 deep inside PARAMETERS: refused", xmlBlock (xmlNestedInParameters (30000)),
         refused},
        {"XML nested 12000 deep inside PARAMETERS: refused", xmlBlock (xmlNestedInParameters (12000)),
         refused},
        {"\"nan\" for output and fetActive: handled, both keep their values",
         xmlBlock (declaration + "<PARAMETERS><PARAM id=\"output\" value=\"nan\"/>"
                                 "<PARAM id=\"fetActive\" value=\"nan\"/></PARAMETERS>"),
         StateExpectation::accepted()},
        {"a duplicated value attribute: refused",
         xmlBlock (declaration + "<PARAMETERS><PARAM id=\"input\" value=\"0\" value=\"5\"/></PARAMETERS>"),
         refused},
        {"a value with an exponent of 11 digits: handled, input keeps its value",
         xmlBlock (declaration + "<PARAMETERS><PARAM id=\"input\" value=\"1e99999999999\"/></PARAMETERS>"),
         StateExpectation::accepted()},
    };
}

namespace
{
// Takes the mean over the samples of both channels together, so the buffer must not be empty. A
// sine with a peak of 0.9 gives about 0.64.
float rms (const juce::AudioBuffer<float>& audio)
{
    double sum = 0.0;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            sum += static_cast<double> (audio.getSample (channel, i)) * audio.getSample (channel, i);
    return static_cast<float> (std::sqrt (sum / (audio.getNumChannels() * audio.getNumSamples())));
}

struct CheckLine
{
    bool ok = false;
    juce::String what;
};

// Prepared for 64 samples, then one block of 4096: it must come out as the same samples sent in
// blocks of 64 through a second instance, and compressed.
CheckLine checkLongerBlockThanPrepared (const juce::File& bundle)
{
    constexpr int prepared = 64;
    // A whole multiple of the prepared size (64 blocks of 64), so the chunks below end exactly at
    // the end of the buffer.
    constexpr int longBlock = 4096;
    juce::AudioBuffer<float> input (2, longBlock);
    for (int i = 0; i < longBlock; ++i)
        for (int channel = 0; channel < 2; ++channel)
            input.setSample (channel, i,
                             0.9f * std::sin (2.0f * juce::MathConstants<float>::pi * 1000.0f *
                                              static_cast<float> (i) / 48000.0f));

    juce::AudioBuffer<float> outputs[2];
    juce::String error;
    for (int run = 0; run < 2; ++run)
    {
        // Each run gets a new instance, so no envelope or filter state from the first can reach
        // the second.
        LoadedPlugin plugin = loadVelaDyn (bundle, sampleRate, prepared, error);
        if (plugin.instance == nullptr)
            return {false, "over-long block: the plug-in does not load " + error};
        applySettings (*plugin.instance, {{"clean", "1"}, {"opto", "1"}, {"fet", "1"}}, error);
        plugin.instance->prepareToPlay (sampleRate, prepared);
        // Processing works in place, so each run starts from its own copy and input stays intact
        // for the level comparison below.
        outputs[run] = input;
        juce::MidiBuffer midi;
        if (run == 0)
            plugin.instance->processBlock (outputs[run], midi);
        else
            for (int start = 0; start < longBlock; start += prepared)
            {
                // This buffer refers to the memory of outputs[run] and copies nothing, so the
                // processed samples land directly in the output that is compared later.
                juce::AudioBuffer<float> chunk (outputs[run].getArrayOfWritePointers(), 2, start, prepared);
                plugin.instance->processBlock (chunk, midi);
            }
        plugin.instance->releaseResources();
    }

    bool same = true;
    // The comparison is bit for bit: how the audio is cut into blocks must not change even the
    // last digit.
    for (int channel = 0; channel < 2; ++channel)
        same = same && std::memcmp (outputs[0].getReadPointer (channel), outputs[1].getReadPointer (channel),
                                    sizeof (float) * longBlock) == 0;
    // Two runs that passed the sine through untouched would also be identical. Asking for a drop
    // of more than 3 dB, an RMS ratio below about 0.71, shows that the compressor was at work.
    const float changeDb = juce::Decibels::gainToDecibels (rms (outputs[0]) / rms (input));
    return {same && changeDb < -3.0f,
            "one block of 4096 after preparing for 64: processed, the same samples as "
            "blocks of 64 (" +
                juce::String (changeDb, 1) + " dB)"};
}
} // namespace

void checkStateReproducers (const juce::File& bundle, const CheckReport& report)
{
    const CheckLine longBlock = checkLongerBlockThanPrepared (bundle);
    report (longBlock.ok, longBlock.what);

    juce::String error;
    LoadedPlugin plugin = loadVelaDyn (bundle, sampleRate, trialBlockSize, error);
    // One report stands for the whole list here, as no case can run without an instance.
    if (plugin.instance == nullptr)
    {
        report (false, "saved-state cases: the plug-in does not load " + error);
        return;
    }
    auto& instance = *plugin.instance;
    instance.prepareToPlay (sampleRate, trialBlockSize);

    // The fixed seed gives the same sequence of random numbers on each run, so a failing case can
    // be repeated.
    juce::Random random (8);
    const SoundState sound = makeSoundState (instance, random);
    SoundState before = makeSoundState (instance, random);
    // The two states must differ in Bypass. Were they equal, a restored Bypass and a kept one
    // would read the same, and the cases with and without a usable trailer could not be told
    // apart.
    while (before.values[bypassIndex] == sound.values[bypassIndex])
        before = makeSoundState (instance, random);

    for (const NamedState& reproducer : makeStateReproducers (sound))
    {
        // One instance serves the whole list; tryState loads the before state first, so the values
        // a case leaves behind are not the next one's starting point.
        const juce::String problem = tryState (instance, before, reproducer.blob, reproducer.expectation);
        report (problem.isEmpty(),
                juce::String (reproducer.what) + (problem.isEmpty() ? "" : ": " + problem));
    }
    instance.releaseResources();
}
