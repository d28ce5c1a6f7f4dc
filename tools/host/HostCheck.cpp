/*
 * Loads the plug-in as a host would and compares what it reports and does with fixed expectations,
 * printing one line for each. runCheck takes the stages in order and passes one Checker through
 * them, whose tally becomes the exit code. The stages share the first instance: the audio check
 * changes its settings, and the state check then overwrites all its parameters before saving them
 * into a second instance. The damaged-state checks come last and get only the bundle.
 */
#include "HostCheck.h"

#include "state/ComponentState.h"
#include "PluginLoading.h"
#include "Render.h"
#include "state/StateReproducers.h"
#include "TestSignal.h"

#include <cmath>
#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// A failed expectation is counted and the run goes on; callers return early themselves where later
// steps depend on what failed.
class Checker
{
public:
    void expect (bool ok, const juce::String& what)
    {
        // Flushed at once: a sanitizer that ends the process must not take the lines before with it.
        std::cout << (ok ? "  ok    " : "  FAIL  ") << what << std::endl;
        (ok ? passed : failed) += 1;
    }

    int finish() const
    {
        std::cout << "\ncheck: " << passed << " passed, " << failed << " failed\n";
        return failed == 0 ? 0 : 1;
    }

private:
    int passed = 0;
    int failed = 0;
};

// A parameter as the host must see it: the texts at both ends of its travel and its
// normalised default. Numeric ends are compared as numbers, whatever the decimals.
struct ExpectedParameter
{
    const char* name;
    const char* textAt0;
    const char* textAt1;
    // A position from 0 to 1, not a value in the parameter's unit: Input's 0.5 is 0 dB on its
    // scale from -12 to 24.
    float normalisedDefault;
};

// The order matters: entry i is compared with the host's parameter i, and checkParameters also
// picks Input and Output by their indices 0 and 8.
constexpr ExpectedParameter expectedParameters[] = {
    {"Input", "-12", "24", 0.5f},          {"Vari-Mu", "0", "1", 0.35f},
    {"Vari-Mu Active", "Off", "On", 1.0f}, {"Opto", "0", "1", 0.25f},
    {"Opto Active", "Off", "On", 1.0f},    {"FET", "0", "1", 0.15f},
    {"FET Active", "Off", "On", 1.0f},     {"Mix", "0", "1", 1.0f},
    {"Output", "-18", "18", 0.5f},
};

// An expected text of only digits, sign and point is compared as a number, so "24" accepts
// "24.00"; others, such as "Off", must match exactly.
bool sameText (const juce::String& actual, const juce::String& expected)
{
    // getDoubleValue gives 0 for text it cannot read, so without the tests on the actual text
    // "Off" or an empty string would pass for "0".
    if (expected.containsOnly ("-0123456789."))
        return actual.containsOnly ("-0123456789. ") && actual.isNotEmpty() &&
               std::abs (actual.getDoubleValue() - expected.getDoubleValue()) < 1.0e-4;
    return actual == expected;
}

// The tolerance itself still counts as near, and a NaN on either side compares false and so fails.
bool near (float a, float b, float tolerance = 1.0e-5f)
{
    return std::abs (a - b) <= tolerance;
}

void checkIdentity (Checker& check, const LoadedPlugin& plugin)
{
    const auto& d = plugin.description;
    check.expect (d.name == "Vela-Dyn", "name is \"Vela-Dyn\" (" + d.name + ")");
    check.expect (d.manufacturerName == "Brindle", "vendor is \"Brindle\" (" + d.manufacturerName + ")");
    check.expect (d.version == "0.1.0", "version is \"0.1.0\" (" + d.version + ")");
    check.expect (d.category == "Fx", "category is \"Fx\" (" + d.category + ")");
    check.expect (d.pluginFormatName == "VST3", "format is VST3");
    check.expect (plugin.instance->getName() == "Vela-Dyn", "the instance reports \"Vela-Dyn\"");
    check.expect (plugin.instance->getLatencySamples() == 0 && plugin.instance->getTailLengthSeconds() == 0.0,
                  "no latency and no tail");
}

void checkParameters (Checker& check, juce::AudioPluginInstance& instance)
{
    const auto& parameters = instance.getParameters();
    const int expectedCount = static_cast<int> (std::size (expectedParameters));
    check.expect (parameters.size() == expectedCount + 1,
                  "nine parameters plus Bypass (" + juce::String (parameters.size()) + " in all)");
    // The loop and the fixed indices 8 and 9 need all ten parameters, so a wrong count ends this
    // stage.
    if (parameters.size() != expectedCount + 1)
        return;

    for (int i = 0; i < expectedCount; ++i)
    {
        const ExpectedParameter& e = expectedParameters[i];
        auto* p = parameters[i];
        // getText converts the position it is given and does not move the parameter, so both ends
        // can be read without disturbing the instance.
        const bool ok = p->getName (64) == e.name && sameText (p->getText (0.0f, 64), e.textAt0) &&
                        sameText (p->getText (1.0f, 64), e.textAt1) &&
                        near (p->getDefaultValue(), e.normalisedDefault);
        check.expect (ok, juce::String (i + 1) + " " + e.name + ": " + p->getText (0.0f, 64) + " .. " +
                              p->getText (1.0f, 64) + ", default " + juce::String (p->getDefaultValue(), 4));
    }

    auto* bypass = parameters[expectedCount];
    // The pointers are compared as well: the parameter must be the very one the host would switch,
    // not just one with the right name.
    check.expect (bypass->getName (64) == "Bypass" && bypass == instance.getBypassParameter() &&
                      bypass->getDefaultValue() == 0.0f,
                  "10 Bypass is the host's bypass switch, off by default");

    // The input control is two-segment: a quarter of travel is -6 dB, three quarters +12 dB.
    auto* input = parameters[0];
    auto* output = parameters[8];
    // A single straight line from -12 to 24 would read -3, 6 and 15 at these points, so the texts
    // tell the two shapes apart. Turning "12" back into 0.75 covers the opposite direction.
    check.expect (sameText (input->getText (0.25f, 64), "-6") && sameText (input->getText (0.5f, 64), "0") &&
                      sameText (input->getText (0.75f, 64), "12") &&
                      near (input->getValueForText ("12"), 0.75f),
                  "Input puts -6 / 0 / +12 dB at 1/4, 1/2, 3/4 of its travel");
    // Here one line covers the whole range: -18 + 0.25 * 36 is -9.
    check.expect (sameText (output->getText (0.25f, 64), "-9") && sameText (output->getText (0.5f, 64), "0"),
                  "Output is linear: -9 dB at 1/4, 0 dB at 1/2");
}

void checkLayouts (Checker& check, juce::AudioPluginInstance& instance)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* what;
        Set in;
        Set out;
        bool accepted;
    };
    const Case cases[] = {
        {"stereo in, stereo out", Set::stereo(), Set::stereo(), true},
        {"mono in, mono out", Set::mono(), Set::mono(), false},
        {"mono in, stereo out", Set::mono(), Set::stereo(), false},
        {"stereo in, mono out", Set::stereo(), Set::mono(), false},
        {"5.1 in, 5.1 out", Set::create5point1(), Set::create5point1(), false},
    };
    for (const Case& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        // This only asks whether the layout would do; the check after the loop makes sure that
        // asking has changed nothing.
        const bool accepted = instance.checkBusesLayoutSupported (layout);
        check.expect (accepted == c.accepted,
                      juce::String (c.what) + (c.accepted ? " accepted" : " refused"));
    }
    check.expect (instance.getMainBusNumInputChannels() == 2 && instance.getMainBusNumOutputChannels() == 2,
                  "the plug-in is still stereo in, stereo out afterwards");
}

void checkCompression (Checker& check, juce::AudioPluginInstance& instance)
{
    juce::String error;
    const std::vector<ParameterSetting> settings = {{"clean", "1"}, {"opto", "1"}, {"fet", "1"}};
    check.expect (applySettings (instance, settings, error), "all three stage amounts set to 1 " + error);

    const TestSignal signal = makeToneBursts (sampleRate);
    const auto output = renderThrough (instance, signal.audio, sampleRate, blockSize);
    const auto bursts = measureBursts (signal, output);
    check.expect (allFinite (output), "the rendered output is finite");
    // The comparisons below take the first and last of three bursts, so they run only when all
    // three were measured.
    if (bursts.size() != 3)
        return;

    const BurstResult& quiet = bursts.front();
    const BurstResult& loud = bursts.back();
    // Output minus input, so quieter is negative: 0 dBFS in and -5 out gives -5, which passes the
    // -3 limit and is printed as 5.0 dB.
    const float loudChange = loud.output.rmsDbfs - loud.input.rmsDbfs;
    const float outputSpread = loud.output.rmsDbfs - quiet.output.rmsDbfs;
    check.expect (loudChange < -3.0f,
                  "the 0 dBFS burst comes out " + juce::String (-loudChange, 1) + " dB quieter");
    // Turning the volume down would lower both bursts alike and keep them 18 dB apart. Requiring
    // less than 15 dB shows that the loud one was reduced more.
    check.expect (outputSpread < 18.0f - 3.0f, "18 dB between the bursts' inputs become " +
                                                   juce::String (outputSpread, 1) + " dB at the output");
}

void checkStateRoundTrip (Checker& check, juce::AudioPluginInstance& first, juce::AudioPluginInstance& second)
{
    // A distinct value away from the default for every parameter, Bypass included.
    const float values[] = {0.8f, 0.7f, 0.0f, 0.6f, 0.0f, 0.9f, 0.0f, 0.4f, 0.3f, 1.0f};
    const auto& parameters = first.getParameters();
    // values is matched to the parameters by index, with Bypass last, so the counts must agree
    // before anything is set.
    if (parameters.size() != static_cast<int> (std::size (values)))
        return;
    for (int i = 0; i < parameters.size(); ++i)
        parameters[i]->setValueNotifyingHost (values[i]);

    juce::MemoryBlock state;
    first.getStateInformation (state);
    // Only the framing test looks at this extracted part; the second instance is given the whole
    // state.
    const juce::MemoryBlock blob = componentStateOf (state);
    const char trailerMarker[] = "JUCEPrivateData";
    // sizeof counts the closing zero, which is not part of the marker: 16 - 1 leaves 15
    // characters.
    const size_t markerLength = sizeof (trailerMarker) - 1;
    const auto* bytes = static_cast<const char*> (blob.getData());
    // The size is tested first so that neither memcmp reads outside the blob: from 24 bytes up,
    // the first 4 and the last 15 both lie within it.
    const bool framed = blob.getSize() > 8 + markerLength && std::memcmp (bytes, "VC2!", 4) == 0 &&
                        std::memcmp (bytes + blob.getSize() - markerLength, trailerMarker, markerLength) == 0;
    check.expect (framed, "the saved component state is our block followed by JUCE's trailer (" +
                              juce::String (blob.getSize()) + " bytes)");

    second.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    bool allBack = true;
    for (int i = 0; i < parameters.size(); ++i)
    {
        const float restored = second.getParameters()[i]->getValue();
        // Compared with what the first instance now reports rather than with values, so a
        // parameter that rounds what it is given does not count as badly restored.
        if (!near (restored, parameters[i]->getValue()))
        {
            // The loop carries on after a mismatch, so each parameter that differs is printed
            // while the tally gets a single failure.
            allBack = false;
            std::cout << "        " << parameters[i]->getName (64) << ": saved " << parameters[i]->getValue()
                      << ", restored " << restored << '\n';
        }
    }
    check.expect (allBack, "a second instance restored from the saved state has every value back");
}
} // namespace

int runCheck (const juce::File& bundle)
{
    Checker check;
    juce::String error;
    LoadedPlugin first = loadVelaDyn (bundle, sampleRate, blockSize, error);
    check.expect (first.instance != nullptr,
                  "loads " + resolvePluginPath (bundle).getFullPathName() + " " + error);
    // Every later stage needs this instance, so the run ends here with the failure already
    // counted.
    if (first.instance == nullptr)
        return check.finish();

    std::cout << "Identity\n";
    checkIdentity (check, first);
    std::cout << "Parameters\n";
    checkParameters (check, *first.instance);
    std::cout << "Bus layouts\n";
    checkLayouts (check, *first.instance);
    std::cout << "Audio\n";
    checkCompression (check, *first.instance);

    std::cout << "Saved state\n";
    LoadedPlugin second = loadVelaDyn (bundle, sampleRate, blockSize, error);
    check.expect (second.instance != nullptr, "a second instance loads " + error);
    // Without a second instance only the round trip is skipped; the damaged states are still
    // tried.
    if (second.instance != nullptr)
        checkStateRoundTrip (check, *first.instance, *second.instance);

    std::cout << "Damaged and hostile states, and a block longer than prepared\n";
    // The callback feeds the same Checker, so these results count towards the exit code like the
    // others.
    checkStateReproducers (bundle, [&check] (bool ok, const juce::String& what) { check.expect (ok, what); });

    return check.finish();
}
