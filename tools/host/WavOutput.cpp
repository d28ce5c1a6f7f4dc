/*
 * Saves a whole buffer as a WAV file, replacing any earlier one.
 */
#include "WavOutput.h"

#include <juce_audio_formats/juce_audio_formats.h>

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // JUCE opens an existing file for appending, so old content would otherwise stay in front.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
        stream.get(), sampleRate, static_cast<unsigned int> (audio.getNumChannels()), 32, {}, 0));
    if (writer == nullptr)
        return false;
    // Released only after the null check, so a failed writer leaves the stream to its unique_ptr.
    stream.release(); // the writer owns the stream now

    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
