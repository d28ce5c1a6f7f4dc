/*
 * Declares objects that answer a plug-in's calls to its host from memory, with reference counting
 * taken from ComObject. HostApplication creates Message and AttributeList objects on request, and
 * a Message in turn owns the AttributeList it shows to the plug-in. Pointers returned by
 * getMessageID, getAttributes and getBinary stay the property of the object behind them, so the
 * plug-in has to hold that object for as long as it uses them.
 */
#pragma once

#include "ComObject.h"

#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <map>
#include <string>
#include <vector>

// The small host-side objects a plug-in asks for: the host application (which also makes
// messages and attribute lists for it), messages, attribute lists and a component handler.

class AttributeList : public ComObject<Steinberg::Vst::IAttributeList>
{
public:
    Steinberg::tresult PLUGIN_API setInt (AttrID id, Steinberg::int64 value) override;
    Steinberg::tresult PLUGIN_API getInt (AttrID id, Steinberg::int64& value) override;
    Steinberg::tresult PLUGIN_API setFloat (AttrID id, double value) override;
    Steinberg::tresult PLUGIN_API getFloat (AttrID id, double& value) override;
    Steinberg::tresult PLUGIN_API setString (AttrID id, const Steinberg::Vst::TChar* string) override;
    Steinberg::tresult PLUGIN_API getString (AttrID id, Steinberg::Vst::TChar* string,
                                             Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API setBinary (AttrID id, const void* data,
                                             Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API getBinary (AttrID id, const void*& data,
                                             Steinberg::uint32& sizeInBytes) override;

private:
    // One map for each value type, so the same id can hold an int and a string side by side. The
    // ids are copied into the keys, and a caller's id need not outlive the call.
    std::map<std::string, Steinberg::int64> ints;
    std::map<std::string, double> floats;
    std::map<std::string, std::u16string> strings;
    std::map<std::string, std::vector<char>> binaries;
};

// A message; with withoutAttributes, one whose getAttributes() gives null, as a careless host's may.
class Message : public ComObject<Steinberg::Vst::IMessage>
{
public:
    explicit Message (bool withoutAttributes = false);
    // Releases the attribute list and does not delete it, so a list on which the plug-in holds a
    // reference of its own outlives the message.
    ~Message() override;

    // The pointer is valid until the next setMessageID or the end of the message. Before an id is
    // set it is the empty string, not null.
    Steinberg::FIDString PLUGIN_API getMessageID() override { return id.c_str(); }
    void PLUGIN_API setMessageID (Steinberg::FIDString newId) override { id = newId != nullptr ? newId : ""; }
    // Returns the pointer without adding a reference, so the caller must not release it unless it
    // has called addRef itself.
    Steinberg::Vst::IAttributeList* PLUGIN_API getAttributes() override { return attributes; }

private:
    std::string id;
    // Fixed by the constructor: either one list for the message's whole life or null throughout.
    AttributeList* attributes = nullptr;
};

class HostApplication : public ComObject<Steinberg::Vst::IHostApplication>
{
public:
    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID cid, Steinberg::TUID iid,
                                                  void** obj) override;
};

// Takes the controller's edits and restart requests and does nothing with them.
class ComponentHandler : public ComObject<Steinberg::Vst::IComponentHandler>
{
public:
    // The edit calls and restartComponent all report success, so a controller never sees its host
    // refuse an edit.
    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32) override
    {
        return Steinberg::kResultOk;
    }
};
