// Class 2: negative counts in the ProcessData of a process call.

#include "CaseTable.h"
#include "HostileCall.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// After a little ordinary audio, one process call whose data the change makes hostile: it must be
// refused without touching a sample of the buffers it names, and change nothing after it.
void refusedProcess (CaseContext& ctx, int32 samples, const std::string& text, void (*change) (ProcessData&))
{
    hostileCall (ctx, Expect::sameAsClean,
                 [&] (PluginSession& session)
                 {
                     session.renderSine (1024, 512);
                     auto& block = session.block();
                     if (block.capacity() < samples)
                         block.resize (samples);
                     auto& data = block.prepare (samples, session.sinePosition());
                     data.processContext = &session.processContext();
                     change (data);
                     ctx.step ("process with " + text);
                     ctx.expectResult ("process with " + text, session.processor->process (data),
                                       kInvalidArgument);
                     if (!block.untouchedSince (samples, session.sinePosition()))
                         ctx.fail ("the refused call wrote into the host's buffers");
                 });
}

struct RefusedRow
{
    int32 samples;
    const char* name; // the case's name
    const char* text; // the change, as the failure report names it
    void (*change) (ProcessData&);
};

// 512 fits the prepared block; 2000 takes the path that runs a longer block in chunks.
const RefusedRow refusedRows[] = {
    {512, "process numOutputs=-1", "numOutputs = -1", [] (ProcessData& d) { d.numOutputs = -1; }},
    {512, "process numInputs=-1", "numInputs = -1", [] (ProcessData& d) { d.numInputs = -1; }},
    {512, "process output bus numChannels=-1", "outputs[0].numChannels = -1",
     [] (ProcessData& d) { d.outputs[0].numChannels = -1; }},
    {512, "process input bus numChannels=-1", "inputs[0].numChannels = -1",
     [] (ProcessData& d) { d.inputs[0].numChannels = -1; }},
    {512, "process numSamples=-1", "numSamples = -1", [] (ProcessData& d) { d.numSamples = -1; }},
    {2000, "process numSamples=2000 (over the prepared 512) with numOutputs=-1",
     "2000 samples and numOutputs = -1", [] (ProcessData& d) { d.numOutputs = -1; }},
    {2000, "process numSamples=2000 (over the prepared 512) with output numChannels=-1",
     "2000 samples and outputs[0].numChannels = -1", [] (ProcessData& d) { d.outputs[0].numChannels = -1; }},
    {2000, "process numSamples=2000 (over the prepared 512) with numInputs=-1",
     "2000 samples and numInputs = -1", [] (ProcessData& d) { d.numInputs = -1; }},
};
} // namespace

void addProcessDataCases (CaseList& cases)
{
    const std::string group = "2 process data";
    const std::string refused = "kInvalidArgument, buffers untouched, next process clean";
    for (const auto& row : refusedRows)
        cases.push_back ({group, row.name, refused, [row] (CaseContext& ctx) {
                              refusedProcess (ctx, row.samples, row.text, row.change);
                          }});
}
