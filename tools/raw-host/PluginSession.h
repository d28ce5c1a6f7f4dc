#pragma once

#include "CaseContext.h"
#include "HostObjects.h"
#include "ParameterChanges.h"
#include "PluginModule.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

// How a session starts. A clean run uses the same settings as the hostile one it is compared with.
struct SessionConfig
{
    double sampleRate = 48000.0;
    Steinberg::int32 maxBlock = 512;
    bool connect = true;         // connects component and controller (then primes the parameters)
    bool prime = true;           // sets non-default values of the continuous parameters first
    bool setupAtStart = true;    // setupProcessing with the rate and block maximum above
    bool activateAtStart = true; // then setActive and setProcessing
};

// One stereo block of host buffers: the input holds the test sine, the output starts as canary
// bytes, so that a call which must touch nothing can be seen to have touched nothing.
class StereoBlock
{
public:
    explicit StereoBlock (Steinberg::int32 capacity = 0);

    void resize (Steinberg::int32 capacity);
    Steinberg::int32 capacity() const { return static_cast<Steinberg::int32> (in[0].size()); }

    // Fills the input with the sine from sample sineStart, the output with canaries, and the
    // process data with one stereo bus each way.
    Steinberg::Vst::ProcessData& prepare (Steinberg::int32 numSamples, Steinberg::int64 sineStart);
    // True when every input and output sample is as prepare left it.
    bool untouchedSince (Steinberg::int32 numSamples, Steinberg::int64 sineStart) const;

    std::array<std::vector<float>, 2> in, out;
    std::array<float*, 2> inChannels{}, outChannels{};
    Steinberg::Vst::AudioBusBuffers inBus{}, outBus{};
    Steinberg::Vst::ProcessData data{};

    static float canary();
};

float sineSample (Steinberg::int64 index, int channel);

class PluginSession
{
public:
    PluginSession (PluginModule& module, CaseContext& caseContext, SessionConfig config = {});
    ~PluginSession();

    PluginSession (const PluginSession&) = delete;
    PluginSession& operator= (const PluginSession&) = delete;

    Steinberg::tresult setup (double sampleRate, Steinberg::int32 maxBlock,
                              Steinberg::int32 sampleSize = Steinberg::Vst::kSample32);
    void activate();
    void deactivate();
    bool isActive() const { return active; }
    // Connects the connection points both ways, hands the controller the component's state, reads
    // the parameter list and primes it, as the session does at the start unless told not to.
    void connect();

    // Renders the next samples of the sine in blocks, each process call expected to give kResultOk,
    // and appends the output (left and right interleaved) to rendered(). The changes, if any, go
    // with the first block only.
    void renderSine (Steinberg::int32 samples, Steinberg::int32 blockSize,
                     ParameterChanges* changes = nullptr);
    const std::vector<float>& rendered() const { return output; }
    const std::vector<std::pair<Steinberg::int32, Steinberg::int32>>& renders() const { return renderLog; }

    // The block the next hostile process call can use; sinePosition() is where the sine goes on.
    StereoBlock& block() { return stereo; }
    Steinberg::int64 sinePosition() const { return position; }
    Steinberg::Vst::ProcessContext& processContext() { return context; }

    const std::vector<Steinberg::Vst::ParameterInfo>& parameters() const { return infos; }
    // The continuous parameter with this title, the first continuous one if none has it.
    const Steinberg::Vst::ParameterInfo& realParameter (const std::string& title = "Output") const;
    const Steinberg::Vst::ParameterInfo* bypassParameter() const;
    std::vector<double> parameterValues() const;

    std::vector<char> savedState();
    // Hands the controller the component's saved state (setComponentState), as hosts do.
    void syncControllerFromComponent();

    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;
    HostApplication* host = nullptr;

private:
    CaseContext& ctx;
    SessionConfig settings;
    bool connected = false;
    ComponentHandler* handler = nullptr;
    bool active = false;
    Steinberg::int32 symbolicSampleSize = Steinberg::Vst::kSample32;
    std::vector<Steinberg::Vst::ParameterInfo> infos;
    StereoBlock stereo;
    ParameterChanges* outputChanges = nullptr;
    Steinberg::Vst::ProcessContext context{};
    Steinberg::int64 position = 0;
    std::vector<float> output;
    std::vector<std::pair<Steinberg::int32, Steinberg::int32>> renderLog;
};

std::string titleOf (const Steinberg::Vst::ParameterInfo& info);
