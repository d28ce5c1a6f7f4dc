// vela_host: loads the Vela-Dyn VST3 bundle as a DAW would. Each mode is one function in its
// own file; main only reads the command line and picks the mode.

#include "EditorView.h"
#include "HostCheck.h"
#include "RenderMode.h"
#include "ScanMode.h"
#include "state/StateBench.h"
#include "state/StateFuzz.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
// To stdout when asked for (--help), to stderr with a usage error.
void printUsage (std::ostream& out)
{
    out << "usage: vela_host <Vela-Dyn.vst3> [--set name=value]... [--wav out.wav]\n"
           "       vela_host <Vela-Dyn.vst3> --check\n"
           "       vela_host <Vela-Dyn.vst3> [--snapshot out.png] [--show-editor SECONDS]\n"
           "       vela_host --scan [--set name=value]... [--wav out.wav] [--check]\n"
           "       vela_host <Vela-Dyn.vst3> --state-fuzz SECONDS [--seed N] [--iterations N] [--trace]\n"
           "       vela_host <Vela-Dyn.vst3> --state-bench [--seed N] [--count N]\n"
           "\n"
           "  <Vela-Dyn.vst3>    the bundle folder, or the plug-in library inside it\n"
           "  --scan             in place of the bundle: finds Vela-Dyn in the default VST3 folders, as a\n"
           "                     DAW does, prints what the scan found and loads it from there\n"
           "  --set name=value   a parameter by ID or name, in its own units: input=6, mix=0.5, "
           "fetActive=off\n"
           "  --wav out.wav      also write the rendered output (32-bit float WAV)\n"
           "  --check            verify identity, parameters, layouts, compression and saved state;\n"
           "                     exits non-zero on any failure\n"
           "  --snapshot out.png opens the editor while audio runs and writes a PNG of it (needs a display)\n"
           "  --show-editor SECONDS keeps the editor open on the desktop for that long\n"
           "  --state-fuzz SECONDS loads seeded random, damaged and hostile states and checks each;\n"
           "                     prints the seed, and a failing state in hex\n"
           "  --state-bench      times restoring the damaged and hostile states (build in Release)\n";
}

// getChildFile resolves a relative path against the folder the tool was started from and returns
// an absolute one as it is: "out.wav" started in /tmp becomes /tmp/out.wav, while "/data/out.wav"
// stays the same.
juce::File fileFromArgument (const juce::String& argument)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (argument);
}
} // namespace

int main (int argc, char* argv[])
{
    // Makes this thread JUCE's message thread, which loading a plug-in requires, and has to
    // outlive the mode that runs, so it is created first and lasts until main returns.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    // Starting at 1 skips the program's own name, so args[0] is the bundle or "--scan" and options
    // begin at args[1].
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.contains ("--help") || args.contains ("-h"))
    {
        printUsage (std::cout);
        return 0;
    }
    if (args.isEmpty())
    {
        std::cerr << "vela_host: no bundle given (or --scan)\n\n";
        printUsage (std::cerr);
        return 2;
    }

    // These three modes read their own options from the full list. They must be picked before the
    // loop below, which would turn away an option such as --seed with exit code 2.
    if (wantsEditorView (args))
        return runEditorView (args);
    if (wantsStateFuzz (args))
        return runStateFuzz (args);
    if (wantsStateBench (args))
        return runStateBench (args);

    RenderOptions options;
    // With --scan this is only a placeholder path; the scan result replaces it before anything is
    // loaded.
    options.bundle = fileFromArgument (args[0]);
    bool check = false;

    for (int i = 1; i < args.size(); ++i)
    {
        const juce::String& arg = args[i];
        // An option that needs a value but stands last, such as a closing "--wav", matches no
        // branch and ends in the usage error.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--check")
            check = true;
        else if (arg == "--set" && hasValue && args[i + 1].contains ("="))
        {
            // The increment consumes the value so that the loop does not read it as an option. The
            // split is at the first "=", so "mix=0.5" gives "mix" and "0.5", and a later "=" stays
            // in the value.
            const juce::String setting = args[++i];
            options.settings.push_back ({setting.upToFirstOccurrenceOf ("=", false, false).trim(),
                                         setting.fromFirstOccurrenceOf ("=", false, false).trim()});
        }
        else if (arg == "--wav" && hasValue)
            options.wavFile = fileFromArgument (args[++i]);
        else
        {
            std::cerr << "vela_host: unexpected argument \"" << arg << "\"\n\n";
            printUsage (std::cerr);
            return 2;
        }
    }

    // The scan waits until the whole command line has been accepted, so a mistyped option is
    // reported without searching the folders first.
    if (args[0] == "--scan")
    {
        options.bundle = scanForVelaDyn();
        if (options.bundle == juce::File())
            return 1;
    }

    if (check)
        return runCheck (options.bundle);
    return runRender (options);
}
