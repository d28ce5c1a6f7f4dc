#pragma once

#include "ComObject.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <array>

// Parameter changes for one process call, in fixed storage: filling, reading and clearing them
// allocates nothing, so the allocation count around a process call sees the plug-in alone.
class ParamValueQueue : public ComObject<Steinberg::Vst::IParamValueQueue>
{
public:
    static constexpr int maxPoints = 64;

    void reset (Steinberg::Vst::ParamID id);

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return parameter; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return count; }
    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                            Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                            Steinberg::int32& index) override;

private:
    struct Point
    {
        Steinberg::int32 offset = 0;
        Steinberg::Vst::ParamValue value = 0.0;
    };

    Steinberg::Vst::ParamID parameter = 0;
    Steinberg::int32 count = 0;
    std::array<Point, maxPoints> points{};
};

class ParameterChanges : public ComObject<Steinberg::Vst::IParameterChanges>
{
public:
    static constexpr int maxQueues = 32;

    ParameterChanges();
    ~ParameterChanges() override;

    void clear() { used = 0; }
    // Adds one point for the parameter (in its queue, made if needed); false when full.
    bool add (Steinberg::Vst::ParamID id, Steinberg::int32 offset, double value);

    Steinberg::int32 PLUGIN_API getParameterCount() override { return used; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override;

private:
    std::array<ParamValueQueue*, maxQueues> queues{};
    Steinberg::int32 used = 0;
};
