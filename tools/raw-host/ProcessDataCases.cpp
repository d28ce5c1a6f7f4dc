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
} // namespace

void addProcessDataCases (CaseList& cases)
{
    const std::string group = "2 process data";
    const std::string refused = "kInvalidArgument, buffers untouched, next process clean";
    cases.push_back ({group, "process numOutputs=-1", refused, [] (CaseContext& ctx) {
                          refusedProcess (ctx, 512, "numOutputs = -1",
                                          [] (ProcessData& d) { d.numOutputs = -1; });
                      }});
    cases.push_back ({group, "process numInputs=-1", refused, [] (CaseContext& ctx) {
                          refusedProcess (ctx, 512, "numInputs = -1",
                                          [] (ProcessData& d) { d.numInputs = -1; });
                      }});
    cases.push_back ({group, "process output bus numChannels=-1", refused,
                      [] (CaseContext& ctx)
                      {
                          refusedProcess (ctx, 512, "outputs[0].numChannels = -1",
                                          [] (ProcessData& d) { d.outputs[0].numChannels = -1; });
                      }});
    cases.push_back ({group, "process input bus numChannels=-1", refused,
                      [] (CaseContext& ctx)
                      {
                          refusedProcess (ctx, 512, "inputs[0].numChannels = -1",
                                          [] (ProcessData& d) { d.inputs[0].numChannels = -1; });
                      }});
    cases.push_back ({group, "process numSamples=-1", refused, [] (CaseContext& ctx) {
                          refusedProcess (ctx, 512, "numSamples = -1",
                                          [] (ProcessData& d) { d.numSamples = -1; });
                      }});
    cases.push_back ({group, "process numSamples=2000 (over the prepared 512) with numOutputs=-1", refused,
                      [] (CaseContext& ctx)
                      {
                          refusedProcess (ctx, 2000, "2000 samples and numOutputs = -1",
                                          [] (ProcessData& d) { d.numOutputs = -1; });
                      }});
    cases.push_back ({group, "process numSamples=2000 (over the prepared 512) with output numChannels=-1",
                      refused,
                      [] (CaseContext& ctx)
                      {
                          refusedProcess (ctx, 2000, "2000 samples and outputs[0].numChannels = -1",
                                          [] (ProcessData& d) { d.outputs[0].numChannels = -1; });
                      }});
    cases.push_back ({group, "process numSamples=2000 (over the prepared 512) with numInputs=-1", refused,
                      [] (CaseContext& ctx)
                      {
                          refusedProcess (ctx, 2000, "2000 samples and numInputs = -1",
                                          [] (ProcessData& d) { d.numInputs = -1; });
                      }});
}
