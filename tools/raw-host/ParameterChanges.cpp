/*
 * Collects parameter points in queues that are made once and then reused. A point enters through
 * add, which finds or claims the queue of its parameter and appends to it; a reader walks the used
 * queues and their points by index. Clearing only sets the used count to zero, so a queue keeps
 * its old points until addParameterData claims and resets it.
 */
#include "ParameterChanges.h"

using namespace Steinberg;

void ParamValueQueue::reset (Vst::ParamID id)
{
    parameter = id;
    count = 0;
}

tresult PLUGIN_API ParamValueQueue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    if (index < 0 || index >= count)
        return kResultFalse;
    sampleOffset = points[static_cast<std::size_t> (index)].offset;
    value = points[static_cast<std::size_t> (index)].value;
    return kResultOk;
}

// Points stay in the order they were added; nothing sorts them by offset, so callers must add them
// in time order.
tresult PLUGIN_API ParamValueQueue::addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index)
{
    if (count >= maxPoints)
        return kResultFalse;
    points[static_cast<std::size_t> (count)] = {sampleOffset, value};
    index = count++;
    return kResultOk;
}

ParameterChanges::ParameterChanges()
{
    for (auto& queue : queues)
        queue = new ParamValueQueue;
}

ParameterChanges::~ParameterChanges()
{
    for (auto* queue : queues)
        queue->release();
}

bool ParameterChanges::add (Vst::ParamID id, int32 offset, double value)
{
    int32 queueIndex = 0;
    auto* queue = addParameterData (id, queueIndex);
    int32 pointIndex = 0;
    return queue != nullptr && queue->addPoint (offset, value, pointIndex) == kResultOk;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    if (index < 0 || index >= used)
        return nullptr;
    return queues[static_cast<std::size_t> (index)];
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
{
    for (int32 i = 0; i < used; ++i)
        if (queues[static_cast<std::size_t> (i)]->getParameterId() == id)
        {
            // A second point for the same ID lands in the queue it already has, so an ID never
            // takes up two queues.
            index = i;
            return queues[static_cast<std::size_t> (i)];
        }
    if (used >= maxQueues)
        return nullptr;
    queues[static_cast<std::size_t> (used)]->reset (id);
    index = used++;
    return queues[static_cast<std::size_t> (index)];
}
