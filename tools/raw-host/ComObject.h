#pragma once

#include "pluginterfaces/base/funknown.h"

#include <atomic>

// The reference counting and interface lookup of a host-side object. Objects are made with
// Steinberg::owned (new T (...)): they start with one reference and delete themselves when the
// last one is released, so the plug-in may keep what it is handed for as long as it likes.
template <typename First, typename... Rest> class ComObject : public First, public Rest...
{
public:
    virtual ~ComObject() = default;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID wanted, void** obj) override
    {
        if (obj == nullptr)
            return Steinberg::kInvalidArgument;
        *obj = nullptr;
        if (Steinberg::FUnknownPrivate::iidEqual (wanted, Steinberg::FUnknown::iid))
            *obj = static_cast<Steinberg::FUnknown*> (static_cast<First*> (this));
        else if (!find<First> (wanted, obj))
            static_cast<void> ((find<Rest> (wanted, obj) || ...));
        if (*obj == nullptr)
            return Steinberg::kNoInterface;
        addRef();
        return Steinberg::kResultOk;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }

    Steinberg::uint32 PLUGIN_API release() override
    {
        const auto left = --references;
        if (left == 0)
            delete this;
        return left;
    }

private:
    template <typename Interface> bool find (const Steinberg::TUID wanted, void** obj)
    {
        if (!Steinberg::FUnknownPrivate::iidEqual (wanted, Interface::iid))
            return false;
        *obj = static_cast<Interface*> (this);
        return true;
    }

    std::atomic<Steinberg::uint32> references{1};
};
