#include "EditorView.h"

#include "PluginLoading.h"
#include "ScreenCapture.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
#include <dlfcn.h>
#endif

#include <atomic>
#include <cmath>
#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Long enough for the meters to follow the audio and for the plug-in to have painted; a busy
// machine gets more time before a blank window counts as a failure.
constexpr int snapshotDelayMs = 1500;
constexpr int snapshotGiveUpMs = 8000;
constexpr int tickMs = 50;

struct EditorViewOptions
{
    juce::File bundle;
    juce::File snapshot;      // none when no snapshot is wanted
    double showSeconds = 0.0; // how long the window stays open
};

// Feeds the plug-in a loud tone that swells and fades every two seconds, block by block at about
// the real-time pace, as a host's audio thread would, so that its meters move.
class AudioFeeder : public juce::Thread
{
public:
    explicit AudioFeeder (juce::AudioPluginInstance& p) : juce::Thread ("vela_host audio"), plugin (p)
    {
        const auto length = (int)(2.0 * sampleRate);
        signal.setSize (2, length);
        for (int i = 0; i < length; ++i)
        {
            const auto t = (double)i / sampleRate;
            const auto envelope = 0.75 + 0.25 * std::sin (juce::MathConstants<double>::twoPi * 0.5 * t);
            const auto sample =
                (float)(0.9 * envelope * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t));
            signal.setSample (0, i, sample);
            signal.setSample (1, i, sample);
        }
    }

    ~AudioFeeder() override { stopThread (2000); }

    void run() override
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        const auto total = signal.getNumSamples();
        const auto blockMs = 1000.0 * blockSize / sampleRate;
        auto next = juce::Time::getMillisecondCounterHiRes();
        int position = 0;

        while (!threadShouldExit())
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (channel, i, signal.getSample (channel, (position + i) % total));
            position = (position + blockSize) % total;

            midi.clear();
            plugin.processBlock (block, midi);
            blocks.fetch_add (1, std::memory_order_relaxed);

            next += blockMs;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();
            if (wait > 0)
                juce::Thread::wait ((int)wait);
        }
    }

    int processedBlocks() const { return blocks.load (std::memory_order_relaxed); }

private:
    juce::AudioPluginInstance& plugin;
    juce::AudioBuffer<float> signal;
    std::atomic<int> blocks{0};
};

// True when the image shows more than one colour: a blank capture means the plug-in's drawing
// was missed.
bool showsSomething (const juce::Image& image)
{
    if (!image.isValid())
        return false;
    const auto first = image.getPixelAt (0, 0);
    for (int y = 0; y < image.getHeight(); y += 3)
        for (int x = 0; x < image.getWidth(); x += 3)
            if (image.getPixelAt (x, y) != first)
                return true;
    return false;
}

#if JUCE_LINUX || JUCE_BSD
// The host and the plug-in each carry their own copy of JUCE, and each installs and later
// restores a process-wide X error handler; the one left in place can be Xlib's default, which
// ends the process on any protocol error. Without a window manager (Xvfb) JUCE's window code
// provokes harmless ones (properties of atoms that no window manager has made). A host owns
// that handler: ours ignores the errors and counts them.
std::atomic<int> xErrorCount{0};

int ignoreXError (void*, void*)
{
    xErrorCount.fetch_add (1, std::memory_order_relaxed);
    return 0;
}

void installXErrorHandler()
{
    // Loaded for good: unloading Xlib would orphan its internal tables.
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    static void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_NODELETE);
    if (x11 != nullptr)
        if (auto* set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
            set (ignoreXError);
}
#else
void installXErrorHandler() {}
#endif

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    if (!stream.openedOk())
        return false;
    juce::PNGImageFormat png;
    return png.writeImageToStream (image, stream) && stream.getStatus().wasOk();
}

// Keeps the message loop running until the snapshot is written and the show time is over.
class EditorSession : private juce::Timer
{
public:
    EditorSession (juce::Component& w, const EditorViewOptions& o, const AudioFeeder& f)
        : window (w), options (o), feeder (f)
    {
        startTimer (tickMs);
    }

    int result() const { return exitCode; }

private:
    void timerCallback() override
    {
        elapsedMs += tickMs;

        if (options.snapshot != juce::File() && !snapshotTaken && elapsedMs >= snapshotDelayMs)
            snapshotTaken = takeSnapshot (elapsedMs >= snapshotGiveUpMs);

        const auto showMs = juce::jmax ((int)(options.showSeconds * 1000.0), snapshotDelayMs);
        const auto done = elapsedMs >= showMs && (options.snapshot == juce::File() || snapshotTaken);
        if (done || exitCode != 0)
        {
            stopTimer();
            std::cout << "Editor was open for " << elapsedMs << " ms while " << feeder.processedBlocks()
                      << " audio blocks ran\n";
            juce::MessageManager::getInstance()->stopDispatchLoop();
        }
    }

    // True once the snapshot is done with; a blank capture is tried again until the last try.
    bool takeSnapshot (bool lastTry)
    {
        auto* peer = window.getPeer();
        const auto image = peer != nullptr ? captureWindowOnScreen (peer->getNativeHandle()) : juce::Image();
        if (!showsSomething (image))
        {
            if (!lastTry)
                return false;
            std::cerr << "vela_host: the editor's window could not be captured\n";
            exitCode = 1;
            return true;
        }
        if (!writePng (image, options.snapshot))
        {
            std::cerr << "vela_host: cannot write " << options.snapshot.getFullPathName() << '\n';
            exitCode = 1;
            return true;
        }
        std::cout << "Wrote " << image.getWidth() << " x " << image.getHeight() << " snapshot "
                  << options.snapshot.getFullPathName() << '\n';
        return true;
    }

    juce::Component& window;
    const EditorViewOptions& options;
    const AudioFeeder& feeder;
    int elapsedMs = 0;
    bool snapshotTaken = false;
    int exitCode = 0;
};

void printEditorUsage()
{
    std::cerr << "usage: vela_host <Vela-Dyn.vst3> [--snapshot out.png] [--show-editor SECONDS]\n";
}

bool parse (const juce::StringArray& args, EditorViewOptions& options)
{
    if (args.isEmpty())
        return false;
    options.bundle = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);

    for (int i = 1; i < args.size(); ++i)
    {
        const auto hasValue = i + 1 < args.size();
        if (args[i] == "--snapshot" && hasValue)
            options.snapshot = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
        else if (args[i] == "--show-editor" && hasValue && args[i + 1].containsOnly ("0123456789."))
            options.showSeconds = args[++i].getDoubleValue();
        else
        {
            std::cerr << "vela_host: unexpected argument \"" << args[i] << "\"\n";
            return false;
        }
    }
    return options.snapshot != juce::File() || options.showSeconds > 0.0;
}
} // namespace

bool wantsEditorView (const juce::StringArray& args)
{
    return args.contains ("--snapshot") || args.contains ("--show-editor");
}

int runEditorView (const juce::StringArray& args)
{
    EditorViewOptions options;
    if (!parse (args, options))
    {
        printEditorUsage();
        return 2;
    }

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::cerr << "vela_host: no display to open the editor on\n";
        return 1;
    }

    juce::String error;
    auto plugin = loadVelaDyn (options.bundle, sampleRate, blockSize, error);
    if (plugin.instance == nullptr)
    {
        std::cerr << "vela_host: " << error << '\n';
        return 1;
    }
    auto& instance = *plugin.instance;

    instance.setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance.prepareToPlay (sampleRate, blockSize);

    int exitCode = 1;
    {
        AudioFeeder feeder (instance);
        feeder.startThread();

        std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
        if (editor == nullptr)
        {
            std::cerr << "vela_host: the plug-in did not open an editor\n";
        }
        else
        {
            std::cout << "Editor " << editor->getWidth() << " x " << editor->getHeight()
                      << (editor->isResizable() ? ", resizable" : ", fixed size") << '\n';

            installXErrorHandler();
            editor->setTopLeftPosition (0, 0);
            editor->setOpaque (true);
            editor->addToDesktop (0);
            editor->setVisible (true);
            editor->toFront (false); // nothing may cover it when the screen is captured

            if (editor->getPeer() == nullptr)
            {
                std::cerr << "vela_host: the editor's window could not be opened\n";
            }
            else
            {
                EditorSession session (*editor, options, feeder);
                juce::MessageManager::getInstance()->runDispatchLoop();
                exitCode = session.result();
            }
            editor->removeFromDesktop();
            editor.reset();
        }
        feeder.stopThread (2000);
    }

    instance.releaseResources();
    return exitCode;
}
