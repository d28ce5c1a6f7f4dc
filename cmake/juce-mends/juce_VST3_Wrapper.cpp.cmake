# Mends of juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp (see cmake/VelaJuceMends.cmake), in
# the order of the file. Every VST3 method checks what the host hands it against what the
# interfaces allow before JUCE's code acts on it, and refuses the rest with a VST3 result code.

vela_mend("includes" [==[
#include <juce_audio_processors/format_types/juce_VST3Common.h>
]==] [==[
#include "../../juce_audio_processors/format_types/juce_VST3Common.h" // Vela-Dyn: the mended copy beside this one
#include "wrapper/BlockChunks.h"        // Vela-Dyn: runs host blocks longer than prepared in chunks
#include "wrapper/EditorViewSize.h"     // Vela-Dyn: overflow-free checks of the host's view rectangles
#include "wrapper/HostStateStream.h"    // Vela-Dyn: the bounded reader of host state streams
#include "wrapper/InterfaceQuery.h"     // Vela-Dyn: the arguments every queryInterface needs
#include "wrapper/ParameterInput.h"     // Vela-Dyn: checks of the values and texts hosts hand in for parameters
#include "wrapper/PrivateDataTrailer.h" // Vela-Dyn: bounded checks of the wrapper's state trailer
#include "wrapper/ProcessBounds.h"      // Vela-Dyn: the prepared block bound and the process data's counts
]==])

# ---- Interface queries: each object's queryInterface checks its two arguments first

vela_mend("event handler's interface query" [==[
    tresult PLUGIN_API queryInterface (const TUID targetIID, void** obj) override
    {
        return testFor (*this, targetIID, UniqueBase<Steinberg::Linux::IEventHandler>{}).extract (obj);
]==] [==[
    tresult PLUGIN_API queryInterface (const TUID targetIID, void** obj) override
    {
        if (VelaWrapper::lacksQueryArguments (targetIID, obj))
            return kInvalidArgument; // Vela-Dyn: no interface to look for, or nowhere to put it: both were used unchecked
        return testFor (*this, targetIID, UniqueBase<Steinberg::Linux::IEventHandler>{}).extract (obj);
]==])

vela_mend("controller's interface query" [==[
    tresult PLUGIN_API queryInterface (const TUID targetIID, void** obj) override
    {
        const auto userProvidedInterface = queryAdditionalInterfaces (getPluginInstance(),
]==] [==[
    tresult PLUGIN_API queryInterface (const TUID targetIID, void** obj) override
    {
        if (VelaWrapper::lacksQueryArguments (targetIID, obj))
            return kInvalidArgument; // Vela-Dyn: no interface to look for, or nowhere to put it: both were used unchecked
        const auto userProvidedInterface = queryAdditionalInterfaces (getPluginInstance(),
]==])

vela_mend("view's interface query" [==[
        {
            const auto result = testFor (*this, targetIID, UniqueBase<IPlugViewContentScaleSupport>{});
]==] [==[
        {
            if (VelaWrapper::lacksQueryArguments (targetIID, obj))
                return kInvalidArgument; // Vela-Dyn: no interface to look for, or nowhere to put it: both were used unchecked
            const auto result = testFor (*this, targetIID, UniqueBase<IPlugViewContentScaleSupport>{});
]==])

vela_mend("component's interface query" [==[
    tresult PLUGIN_API queryInterface (const TUID targetIID, void** obj) override
    {
        const auto userProvidedInterface = queryAdditionalInterfaces (&getPluginInstance(),
]==] [==[
    tresult PLUGIN_API queryInterface (const TUID targetIID, void** obj) override
    {
        if (VelaWrapper::lacksQueryArguments (targetIID, obj))
            return kInvalidArgument; // Vela-Dyn: no interface to look for, or nowhere to put it: both were used unchecked
        const auto userProvidedInterface = queryAdditionalInterfaces (&getPluginInstance(),
]==])

vela_mend("factory's interface query" [==[
    tresult PLUGIN_API queryInterface (const TUID targetIID, void** obj) override
    {
        const auto result = testForMultiple (*this,
                                             targetIID,
                                             UniqueBase<IPluginFactory3>{},
]==] [==[
    tresult PLUGIN_API queryInterface (const TUID targetIID, void** obj) override
    {
        if (VelaWrapper::lacksQueryArguments (targetIID, obj))
            return kInvalidArgument; // Vela-Dyn: no interface to look for, or nowhere to put it: both were used unchecked
        const auto result = testForMultiple (*this,
                                             targetIID,
                                             UniqueBase<IPluginFactory3>{},
]==])

# ---- Unit and program list information (component and controller alike)

vela_mend("unit index" [==[
    tresult PLUGIN_API getUnitInfo (Steinberg::int32 unitIndex, Vst::UnitInfo& info) override
    {
        if (unitIndex == 0)
        {
            info.id             = Vst::kRootUnitId;
            info.parentUnitId   = Vst::kNoParentUnitId;
            info.programListId  = getProgramListCount() > 0
]==] [==[
    tresult PLUGIN_API getUnitInfo (Steinberg::int32 unitIndex, Vst::UnitInfo& info) override
    {
        if (! isPositiveAndBelow (unitIndex, getUnitCount()))
            return kResultFalse; // Vela-Dyn: an index past either end (below, unitIndex - 1 overflowed for INT_MIN)

        if (unitIndex == 0)
        {
            info.id             = Vst::kRootUnitId;
            info.parentUnitId   = Vst::kNoParentUnitId;
            info.programListId  = getProgramListCount() > 0
]==])

vela_mend("program name buffer" [==[
    tresult PLUGIN_API getProgramName (Vst::ProgramListID listId, Steinberg::int32 programIndex, Vst::String128 name) override
    {
        if (listId == static_cast<Vst::ProgramListID> (programParamID)
]==] [==[
    tresult PLUGIN_API getProgramName (Vst::ProgramListID listId, Steinberg::int32 programIndex, Vst::String128 name) override
    {
        if (name == nullptr)
            return kInvalidArgument; // Vela-Dyn: no buffer to write the name to

        if (listId == static_cast<Vst::ProgramListID> (programParamID)
]==])

# ---- Edit controller

vela_mend("parameter text" [==[
            if (! LegacyAudioParameter::isLegacy (&param))
            {
                outValueNormalized = param.getValueForText (getStringFromVstTChars (text));
                return true;
            }
]==] [==[
            // Vela-Dyn: text JUCE's number reader cannot read safely, or that gives no finite value ("nan", "1e999"), is refused
            if (! LegacyAudioParameter::isLegacy (&param) && VelaWrapper::isReadableParameterText (text))
            {
                const auto value = param.getValueForText (getStringFromVstTChars (text));
                if (! std::isfinite (value))
                    return false;
                outValueNormalized = value;
                return true;
            }
]==])

vela_mend("controller's component state stream" [==[
    tresult PLUGIN_API setComponentState (IBStream* stream) override
    {
        // As an IEditController member, the host should only call this from the message thread.
        assertHostMessageThread();
]==] [==[
    tresult PLUGIN_API setComponentState (IBStream* stream) override
    {
        // As an IEditController member, the host should only call this from the message thread.
        assertHostMessageThread();

        // Vela-Dyn: the host's stream is read as the component reads it, and refused as the component refuses it
        std::vector<char> velaStateBytes;
        if (stream == nullptr)
            return kInvalidArgument;
        if (! VelaWrapper::readStateStream (*stream, getHostType().isWavelab(), velaStateBytes))
            return kResultFalse;
]==])

vela_mend("controller's argument checks" [==[
    void setAudioProcessor (JuceAudioProcessor* audioProc)
    {
]==] [==[
    // Vela-Dyn: the SDK's parameter list throws std::out_of_range for an index past its end, out through this method
    tresult PLUGIN_API getParameterInfo (Steinberg::int32 paramIndex, Vst::ParameterInfo& info) override
    {
        if (! isPositiveAndBelow (paramIndex, getParameterCount()))
            return kResultFalse;
        return EditController::getParameterInfo (paramIndex, info);
    }

    // Vela-Dyn: NaN carries no value to clamp, so the parameter keeps its own (infinities still clamp to 0 or 1)
    tresult PLUGIN_API setParamNormalized (Vst::ParamID tag, Vst::ParamValue value) override
    {
        if (! VelaWrapper::carriesAValue (value))
            return kInvalidArgument;
        return EditController::setParamNormalized (tag, value);
    }

    // Vela-Dyn: a message without attributes is refused before the SDK's handler reads them
    tresult PLUGIN_API notify (Vst::IMessage* message) override
    {
        if (message == nullptr || message->getAttributes() == nullptr)
            return kInvalidArgument;
        return EditController::notify (message);
    }

    void setAudioProcessor (JuceAudioProcessor* audioProc)
    {
]==])

vela_mend("controller's program name buffer" [==[
    tresult PLUGIN_API getProgramName (Vst::ProgramListID listId, Steinberg::int32 programIndex, Vst::String128 name) override
    {
        if (audioProcessor != nullptr)
]==] [==[
    tresult PLUGIN_API getProgramName (Vst::ProgramListID listId, Steinberg::int32 programIndex, Vst::String128 name) override
    {
        if (name == nullptr)
            return kInvalidArgument; // Vela-Dyn: no buffer to write the name to

        if (audioProcessor != nullptr)
]==])

# ---- Editor view

vela_mend("fixed size" [==[
        tresult PLUGIN_API onSize (ViewRect* newSize) override
        {
            if (newSize != nullptr)
            {
]==] [==[
        tresult PLUGIN_API onSize (ViewRect* newSize) override
        {
            if (newSize == nullptr)
                return kInvalidArgument; // Vela-Dyn: no rectangle, as in the view's other methods

            // Vela-Dyn: an editor of one size refuses any other at once, before any resize work
            ViewRect fixedSize;
            if (canResize() == kResultFalse && getSize (&fixedSize) == kResultTrue
                && ! VelaWrapper::haveSameSize (*newSize, fixedSize))
                return kResultFalse;

            if (newSize != nullptr)
            {
]==])

vela_mend("size buffer" [==[
        tresult PLUGIN_API getSize (ViewRect* size) override
        {
]==] [==[
        tresult PLUGIN_API getSize (ViewRect* size) override
        {
            if (size == nullptr)
                return kInvalidArgument; // Vela-Dyn: no rectangle to write the size to

]==])

vela_mend("size constraint rectangle" [==[
        tresult PLUGIN_API checkSizeConstraint (ViewRect* rectToCheck) override
        {
]==] [==[
        tresult PLUGIN_API checkSizeConstraint (ViewRect* rectToCheck) override
        {
            if (rectToCheck == nullptr)
                return kInvalidArgument; // Vela-Dyn: no rectangle to check

]==])

vela_mend("fixed size at the rectangle's corner" [==[
                        *rectToCheck = convertFromHostBounds (*rectToCheck);
                        rectToCheck->right  = rectToCheck->left + roundToInt (constrainedRect.getWidth());
                        rectToCheck->bottom = rectToCheck->top  + roundToInt (constrainedRect.getHeight());
                        *rectToCheck = convertToHostBounds (*rectToCheck);
]==] [==[
                        // Vela-Dyn: refused where the rectangle's corner lies too near the end of the int32 range to hold the size (the sums overflowed)
                        auto fitted = convertFromHostBounds (*rectToCheck);
                        if (! VelaWrapper::resizeFromTopLeft (fitted, roundToInt (constrainedRect.getWidth()), roundToInt (constrainedRect.getHeight())))
                            return kResultFalse;
                        *rectToCheck = convertToHostBounds (fitted);
]==])

vela_mend("scale factor" [==[
        tresult PLUGIN_API setContentScaleFactor ([[maybe_unused]] const Steinberg::IPlugViewContentScaleSupport::ScaleFactor factor) override
        {
]==] [==[
        tresult PLUGIN_API setContentScaleFactor ([[maybe_unused]] const Steinberg::IPlugViewContentScaleSupport::ScaleFactor factor) override
        {
            if (! VelaWrapper::isUsableScaleFactor (factor))
                return kInvalidArgument; // Vela-Dyn: ignored, so that it cannot spoil the editor's bounds for the factors after it

]==])

# ---- Component

vela_mend("connection message" [==[
    tresult PLUGIN_API notify (Vst::IMessage* message) override
    {
        if (message != nullptr && juceVST3EditController == nullptr)
]==] [==[
    tresult PLUGIN_API notify (Vst::IMessage* message) override
    {
        if (message == nullptr || message->getAttributes() == nullptr)
            return kInvalidArgument; // Vela-Dyn: a message without attributes was read through a null pointer

        if (message != nullptr && juceVST3EditController == nullptr)
]==])

vela_mend("controller class ID buffer" [==[
    tresult PLUGIN_API getControllerClassId (TUID classID) override
    {
]==] [==[
    tresult PLUGIN_API getControllerClassId (TUID classID) override
    {
        if (classID == nullptr)
            return kInvalidArgument; // Vela-Dyn: no buffer to write the ID to

]==])

vela_mend("trailer size check" [==[
            String magic (CharPointer_UTF8 (buffer + size - jucePrivDataIdentifierSize),
                          CharPointer_UTF8 (buffer + size));
]==] [==[
            // Vela-Dyn: the marker is compared as bytes (decoding arbitrary end bytes as UTF-8 reads past them), and a size field that does not fit the bytes there means no trailer.
            const String magic (VelaWrapper::hasFittingPrivateTrailer (buffer, (size_t) size) ? kJucePrivateDataIdentifier : "");
]==])

vela_mend("bounded trailer reader" [==[
                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));
                setBypassed (static_cast<bool> (privateData.getProperty ("Bypass", var (false))));
]==] [==[
                // Vela-Dyn: only the small tree this wrapper writes is read, by a bounded reader (no recursion, loop or allocation driven by the bytes); anything else leaves the bypass as it is.
                if (const auto bypass = VelaWrapper::readPrivateBypass (data, sizeInBytes))
                    setBypassed (*bypass);
]==])

vela_mend("bounded state stream" [==[
        if (state->seek (0, IBStream::kIBSeekSet, nullptr) == kResultTrue)
        {
            if (! getHostType().isFruityLoops() && readFromMemoryStream (state))
                return kResultTrue;

            if (readFromUnknownStream (state))
                return kResultTrue;
        }
]==] [==[
        if (state->seek (0, IBStream::kIBSeekSet, nullptr) == kResultTrue)
        {
            // Vela-Dyn: one bounded reader for every host stream in place of JUCE's two above (one copied a misreported count out of its buffer, one looped while the stream over-claimed)
            std::vector<char> bytes;
            if (! VelaWrapper::readStateStream (*state, getHostType().isWavelab(), bytes) || bytes.empty())
                return kResultFalse;

            // Adobe Audition CS6 hack to avoid trying to use corrupted streams:
            if (getHostType().isAdobeAudition() && bytes.size() >= 5 && memcmp (bytes.data(), "VC2!E", 5) == 0)
                return kResultFalse;

            loadStateData (bytes.data(), (int) bytes.size());
            return kResultTrue;
        }
]==])

vela_mend("bus arrangement arrays" [==[
        if (numIns > numInputBuses || numOuts > numOutputBuses)
            return false;
]==] [==[
        if (numIns > numInputBuses || numOuts > numOutputBuses)
            return kResultFalse; // Vela-Dyn: more buses than the plug-in has is refused; `false` converted to kResultOk, reporting success

        if (numIns < 0 || numOuts < 0 || (numIns > 0 && inputs == nullptr) || (numOuts > 0 && outputs == nullptr))
            return kInvalidArgument; // Vela-Dyn: negative counts, or counts without the arrays they count
]==])

vela_mend("block maximum below one" [==[
        if (canProcessSampleSize (newSetup.symbolicSampleSize) != kResultTrue)
            return kResultFalse;
]==] [==[
        if (canProcessSampleSize (newSetup.symbolicSampleSize) != kResultTrue)
            return kResultFalse;

        if (newSetup.maxSamplesPerBlock < 1)
            return kInvalidArgument; // Vela-Dyn: no block fits; the previous setup stays in force
]==])

vela_mend("parameter change points" [==[
                if (const auto change = getPointFromQueue (paramQueue, numPoints - 1))
                {
                    if (auto* param = comPluginInstance->getParamForVSTParamID (vstParamID))
                        setValueAndNotifyIfChanged (*param, (float) change->value);
                }
]==] [==[
                // Vela-Dyn: the last point that carries a value, clamped: a NaN point is ignored, and a point count below one (numPoints - 1 overflowed for INT_MIN) means no points
                if (const auto value = VelaWrapper::lastValueOf (*paramQueue))
                {
                    if (auto* param = comPluginInstance->getParamForVSTParamID (vstParamID))
                        setValueAndNotifyIfChanged (*param, (float) *value);
                }
]==])

vela_mend("process data counts" [==[
    tresult PLUGIN_API process (Vst::ProcessData& data) override
    {
]==] [==[
    tresult PLUGIN_API process (Vst::ProcessData& data) override
    {
        if (! VelaWrapper::hasValidCounts (data))
            return kInvalidArgument; // Vela-Dyn: negative counts are refused before anything walks memory by them

]==])

vela_mend("chunks" [==[
            if      (processSetup.symbolicSampleSize == Vst::kSample32) processAudio<float>  (data);
]==] [==[
            // Vela-Dyn: a block longer than the prepared buffers runs in chunks of the prepared length instead of overrunning them.
            if (data.numSamples > velaPreparedSamples)
            {
                const auto processChunk = [this] (Vst::ProcessData& chunk) { if (processSetup.symbolicSampleSize == Vst::kSample64) processAudio<double> (chunk); else processAudio<float> (chunk); };
                if (! velaChunks.run (data, velaPreparedSamples, processSetup.symbolicSampleSize == Vst::kSample64, processChunk))
                    return kResultFalse;
            }
            else
            if      (processSetup.symbolicSampleSize == Vst::kSample32) processAudio<float>  (data);
]==])

vela_mend("prepared block bound" [==[
    void preparePlugin (double sampleRate, int bufferSize, CallPrepareToPlay callPrepareToPlay)
    {
]==] [==[
    void preparePlugin (double sampleRate, int bufferSize, CallPrepareToPlay callPrepareToPlay)
    {
        bufferSize = VelaWrapper::preparedBlockLength (bufferSize); // Vela-Dyn: a larger announced maximum asked for scratch buffers of many gigabytes; longer blocks run in chunks

]==])

vela_mend("prepared length" [==[
        bufferMapper.prepare (bufferSize);
]==] [==[
        bufferMapper.prepare (bufferSize);
        velaPreparedSamples = bufferSize; // Vela-Dyn: the longest block the mapper's buffers now hold
]==])

vela_mend("members" [==[
    ClientBufferMapper bufferMapper;
]==] [==[
    ClientBufferMapper bufferMapper;
    int velaPreparedSamples = 0;          // Vela-Dyn: the length bufferMapper was last prepared for
    VelaWrapper::BlockChunks velaChunks;  // Vela-Dyn: pointer tables for the chunks of a longer block
]==])

# ---- Factory

vela_mend("class index (unicode)" [==[
        if (info != nullptr)
        {
            if (auto& entry = classes[(size_t) index])
            {
                memcpy (info, &entry->infoW, sizeof (PClassInfoW));
]==] [==[
        if (info != nullptr && isPositiveAndBelow (index, (Steinberg::int32) classes.size())) // Vela-Dyn: an index past either end read outside the class list
        {
            if (auto& entry = classes[(size_t) index])
            {
                memcpy (info, &entry->infoW, sizeof (PClassInfoW));
]==])

vela_mend("instance arguments" [==[
        *obj = nullptr;

        TUID tuid;
        memcpy (tuid, sourceIid, sizeof (TUID));
]==] [==[
        if (cid == nullptr || sourceIid == nullptr || obj == nullptr)
            return kInvalidArgument; // Vela-Dyn: checked before they are written and read, not after

        *obj = nullptr;

        TUID tuid;
        memcpy (tuid, sourceIid, sizeof (TUID));
]==])

vela_mend("class index" [==[
            zerostruct (*info);

            if (auto& entry = classes[(size_t) index])
]==] [==[
            zerostruct (*info);

            if (! isPositiveAndBelow (index, (Steinberg::int32) classes.size()))
                return kInvalidArgument; // Vela-Dyn: an index past either end read outside the class list

            if (auto& entry = classes[(size_t) index])
]==])
