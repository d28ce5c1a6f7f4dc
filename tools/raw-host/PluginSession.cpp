/*
 * Plays the host for one plug-in: it creates the component and controller, joins them, feeds sine
 * blocks through the processor and collects the output. The constructor initialises both halves
 * before it links, sets up and activates them, and the destructor takes this apart in reverse.
 * Renders share a running position, so each continues the signal where the last one stopped.
 * StereoBlock supplies the buffers and fills the unused parts with a marker that shows stray
 * writes. A session must end before its module does.
 */
#include "PluginSession.h"

#include "HostStreams.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

using namespace Steinberg;
using namespace Steinberg::Vst;

// Depends only on the index and channel, so the same stretch of signal comes out however it is cut
// into blocks. The 48000 is fixed and does not follow the session's sample rate. Channel 1 runs
// 0.3 radians ahead, so swapped channels can be told apart: at index 0 they hold 0 and about
// 0.148.
float sineSample (int64 index, int channel)
{
    const double phase = 2.0 * 3.14159265358979323846 * 997.0 * static_cast<double> (index) / 48000.0;
    return static_cast<float> (0.5 * std::sin (phase + 0.3 * channel));
}

float StereoBlock::canary()
{
    // A signalling NaN with a pattern no processing writes.
    std::uint32_t bits = 0x7fa5a5a5u;
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

StereoBlock::StereoBlock (int32 capacityToUse)
{
    resize (capacityToUse);
}

// Clears the content and may move the buffers, so channel pointers from an earlier prepare are
// stale until prepare runs again.
void StereoBlock::resize (int32 newCapacity)
{
    for (int c = 0; c < 2; ++c)
    {
        in[static_cast<std::size_t> (c)].assign (static_cast<std::size_t> (newCapacity), 0.0f);
        out[static_cast<std::size_t> (c)].assign (static_cast<std::size_t> (newCapacity), 0.0f);
    }
}

// Refills the whole capacity, not just the block. With capacity 512 and numSamples 100, input
// samples 0 to 99 hold the sine, 100 to 511 the canary, and the output is canary throughout. The
// returned data points into this object and is overwritten by the next call.
ProcessData& StereoBlock::prepare (int32 numSamples, int64 sineStart)
{
    for (std::size_t c = 0; c < 2; ++c)
    {
        for (int32 i = 0; i < capacity(); ++i)
        {
            in[c][static_cast<std::size_t> (i)] =
                i < numSamples ? sineSample (sineStart + i, static_cast<int> (c)) : canary();
            out[c][static_cast<std::size_t> (i)] = canary();
        }
        inChannels[c] = in[c].data();
        outChannels[c] = out[c].data();
    }
    inBus = {};
    inBus.numChannels = 2;
    inBus.channelBuffers32 = inChannels.data();
    outBus = {};
    outBus.numChannels = 2;
    outBus.channelBuffers32 = outChannels.data();

    data = {};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = numSamples;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    return data;
}

// Needs the same arguments as the prepare call before it, because the expected input is computed
// afresh instead of being stored. It demands an output that was not written at all, so it suits
// calls that must do nothing.
bool StereoBlock::untouchedSince (int32 numSamples, int64 sineStart) const
{
    // The canary is a NaN, which == would report as different from itself, so the bits are
    // compared.
    const auto same = [] (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; };
    for (std::size_t c = 0; c < 2; ++c)
        for (int32 i = 0; i < capacity(); ++i)
        {
            const auto expectedIn =
                i < numSamples ? sineSample (sineStart + i, static_cast<int> (c)) : canary();
            if (!same (in[c][static_cast<std::size_t> (i)], expectedIn) ||
                !same (out[c][static_cast<std::size_t> (i)], canary()))
                return false;
        }
    return true;
}

std::string titleOf (const ParameterInfo& info)
{
    std::string title;
    for (const auto c : info.title)
    {
        if (c == 0)
            break;
        title += c < 128 ? static_cast<char> (c) : '?';
    }
    return title;
}

PluginSession::PluginSession (PluginModule& module, CaseContext& caseContext, SessionConfig config)
    : ctx (caseContext), settings (config)
{
    host = new HostApplication;
    handler = new ComponentHandler;
    outputChanges = new ParameterChanges;

    TUID componentId{};
    if (!module.findClass (kVstAudioEffectClass, componentId))
        throw std::runtime_error ("the factory has no audio module class");
    if (module.factory().createInstance (componentId, IComponent::iid,
                                         reinterpret_cast<void**> (&component)) != kResultOk ||
        component == nullptr)
        throw std::runtime_error ("the factory made no component");
    if (component->initialize (static_cast<IHostApplication*> (host)) != kResultOk)
        throw std::runtime_error ("the component did not initialise");
    if (component->queryInterface (IAudioProcessor::iid, reinterpret_cast<void**> (&processor)) != kResultOk)
        throw std::runtime_error ("the component is no audio processor");

    TUID controllerId{};
    if (component->getControllerClassId (controllerId) != kResultOk)
        throw std::runtime_error ("the component names no controller");
    if (module.factory().createInstance (controllerId, IEditController::iid,
                                         reinterpret_cast<void**> (&controller)) != kResultOk ||
        controller == nullptr)
        throw std::runtime_error ("the factory made no controller");
    if (controller->initialize (static_cast<IHostApplication*> (host)) != kResultOk)
        throw std::runtime_error ("the controller did not initialise");
    controller->setComponentHandler (handler);

    component->queryInterface (IConnectionPoint::iid, reinterpret_cast<void**> (&componentConnection));
    controller->queryInterface (IConnectionPoint::iid, reinterpret_cast<void**> (&controllerConnection));
    if (componentConnection == nullptr || controllerConnection == nullptr)
        throw std::runtime_error ("component or controller has no connection point");

    component->activateBus (kAudio, kInput, 0, true);
    component->activateBus (kAudio, kOutput, 0, true);

    // Without this step infos stays empty, and realParameter throws until connect has been called.
    if (config.connect)
        connect();

    context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kTimeSigValid;
    context.sampleRate = config.sampleRate;
    context.tempo = 120.0;
    context.timeSigNumerator = 4;
    context.timeSigDenominator = 4;

    // VST3 allows setupProcessing only while the component is inactive, so it has to come before
    // activate.
    if (config.setupAtStart)
        ctx.expectResult ("setupProcessing at the start", setup (config.sampleRate, config.maxBlock),
                          kResultOk);
    if (config.activateAtStart)
        activate();
}

// Links both directions first, then copies the component's state to the controller, then reads the
// parameter list. A further call rebuilds infos, which invalidates references handed out by
// realParameter and bypassParameter.
void PluginSession::connect()
{
    // Directly, as hosts without a message proxy do.
    componentConnection->connect (controllerConnection);
    controllerConnection->connect (componentConnection);
    connected = true;

    syncControllerFromComponent();

    infos.clear();
    const auto count = controller->getParameterCount();
    for (int32 i = 0; i < count; ++i)
    {
        ParameterInfo info{};
        if (controller->getParameterInfo (i, info) != kResultOk)
            throw std::runtime_error ("getParameterInfo failed for a parameter in range");
        infos.push_back (info);
    }

    // Gives the continuous parameters distinct values in list order: 0.30, 0.37, 0.44 and so on. k
    // grows only for parameters that are set, so stepped ones and bypass leave no gap.
    if (settings.prime)
    {
        int k = 0;
        for (const auto& info : infos)
            if (info.stepCount == 0 && (info.flags & ParameterInfo::kIsBypass) == 0)
                controller->setParamNormalized (info.id, 0.3 + 0.07 * k++);
    }
}

// Processing stops before the halves are unlinked, and both are unlinked before either is
// terminated. The controller drops its handler before terminate, and the host objects are released
// last because the plug-in may still use them while it shuts down.
PluginSession::~PluginSession()
{
    if (active)
        deactivate();
    if (connected)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }
    if (componentConnection != nullptr)
        componentConnection->release();
    if (controllerConnection != nullptr)
        controllerConnection->release();
    if (controller != nullptr)
    {
        controller->setComponentHandler (nullptr);
        controller->terminate();
        controller->release();
    }
    if (processor != nullptr)
        processor->release();
    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
    outputChanges->release();
    handler->release();
    host->release();
}

tresult PluginSession::setup (double sampleRate, int32 maxBlock, int32 sampleSize)
{
    ProcessSetup processSetup{};
    processSetup.processMode = kRealtime;
    processSetup.symbolicSampleSize = sampleSize;
    processSetup.maxSamplesPerBlock = maxBlock;
    processSetup.sampleRate = sampleRate;
    const auto result = processor->setupProcessing (processSetup);
    // Remembered only on success, so after a refused setup renderSine goes on labelling its blocks
    // with the last accepted sample size.
    if (result == kResultOk)
        symbolicSampleSize = sampleSize;
    return result;
}

void PluginSession::activate()
{
    if (active)
        return;
    ctx.expectResult ("setActive (true)", component->setActive (true), kResultOk);
    processor->setProcessing (true);
    active = true;
}

// Mirrors activate: processing is switched off before the component goes inactive. The flag makes
// a repeated call do nothing, so the destructor can follow an explicit deactivate.
void PluginSession::deactivate()
{
    if (!active)
        return;
    processor->setProcessing (false);
    component->setActive (false);
    active = false;
}

// Cuts the render into blocks: 1000 samples at block size 512 give 512 and then 488. blockSize
// must be above zero, or done would never advance.
void PluginSession::renderSine (int32 samples, int32 blockSize, ParameterChanges* changes)
{
    renderLog.emplace_back (samples, blockSize);
    // The buffers only grow here; a smaller block later leaves canaries behind its last sample.
    if (stereo.capacity() < blockSize)
        stereo.resize (blockSize);
    // Room for both channels is reserved up front, so the push_back calls between process calls
    // need not reallocate.
    output.reserve (output.size() + 2 * static_cast<std::size_t> (samples));
    bool reported = false;
    for (int32 done = 0; done < samples;)
    {
        const auto n = std::min (blockSize, samples - done);
        auto& data = stereo.prepare (n, position);
        data.symbolicSampleSize = symbolicSampleSize;
        // The changes go with the first block only, so their offsets must lie inside it. Later
        // blocks get a null pointer, which keeps the points from being applied again.
        data.inputParameterChanges = done == 0 ? changes : nullptr;
        outputChanges->clear();
        data.outputParameterChanges = outputChanges;
        data.processContext = &context;
        const auto result = processor->process (data);
        // Only the first bad result of a render is reported. Rendering goes on, so output still
        // grows by the full two values per sample.
        if (result != kResultOk && !reported)
        {
            ctx.fail ("process of a normal " + std::to_string (n) + "-sample block gave " +
                      resultName (result));
            reported = true;
        }
        // Stored interleaved, channel 0 then channel 1 for each sample.
        for (int32 i = 0; i < n; ++i)
            for (std::size_t c = 0; c < 2; ++c)
                output.push_back (stereo.out[c][static_cast<std::size_t> (i)]);
        // position carries the sine's phase into the next block and the next render; the project
        // time given to the plug-in moves by the same amount.
        position += n;
        done += n;
        context.projectTimeSamples += n;
    }
}

// Falls back to the first continuous, non-bypass parameter when no title matches, so a misspelt
// title raises no error. The result refers into infos.
const ParameterInfo& PluginSession::realParameter (const std::string& title) const
{
    const ParameterInfo* first = nullptr;
    for (const auto& info : infos)
    {
        if (info.stepCount != 0 || (info.flags & ParameterInfo::kIsBypass) != 0)
            continue;
        if (titleOf (info) == title)
            return info;
        if (first == nullptr)
            first = &info;
    }
    if (first == nullptr)
        throw std::runtime_error ("the plug-in has no continuous parameter");
    return *first;
}

const ParameterInfo* PluginSession::bypassParameter() const
{
    for (const auto& info : infos)
        if ((info.flags & ParameterInfo::kIsBypass) != 0)
            return &info;
    return nullptr;
}

// Values follow the order of infos, so two results can be compared index by index as long as
// connect has not run in between.
std::vector<double> PluginSession::parameterValues() const
{
    std::vector<double> values;
    for (const auto& info : infos)
        values.push_back (controller->getParamNormalized (info.id));
    return values;
}

std::vector<char> PluginSession::savedState()
{
    auto* stream = new HostStream;
    const auto result = component->getState (stream);
    if (result != kResultOk)
        ctx.fail ("getState gave " + resultName (result));
    // Taken as a copy, since the stream is released before the bytes are returned.
    auto bytes = stream->bytes();
    stream->release();
    return bytes;
}

void PluginSession::syncControllerFromComponent()
{
    auto* state = new HostStream;
    component->getState (state);
    // Writing leaves the stream position behind the last byte; without going back to the start the
    // controller would find nothing to read.
    state->seek (0, IBStream::kIBSeekSet, nullptr);
    controller->setComponentState (state);
    state->release();
}
