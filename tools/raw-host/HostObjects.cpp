/*
 * Keeps attributes in memory, copied on every set, and builds messages and attribute lists when
 * the plug-in asks the host for them. Values are filed under their id in one map per value type,
 * so setInt followed by getFloat with the same id finds nothing. The getters leave their output
 * untouched when the id is absent. A plug-in enters through createInstance, which hands out a
 * counted reference that the plug-in then has to release.
 */
#include "HostObjects.h"

#include <algorithm>

#include <cstring>

using namespace Steinberg;

namespace
{
// Building a std::string from a null pointer is undefined, so a null id becomes the empty key. A
// null id and "" therefore share one entry.
std::string key (Vst::IAttributeList::AttrID id)
{
    return id != nullptr ? id : "";
}
} // namespace

tresult PLUGIN_API AttributeList::setInt (AttrID id, int64 value)
{
    ints[key (id)] = value;
    return kResultOk;
}

tresult PLUGIN_API AttributeList::getInt (AttrID id, int64& value)
{
    const auto found = ints.find (key (id));
    if (found == ints.end())
        return kResultFalse;
    value = found->second;
    return kResultOk;
}

tresult PLUGIN_API AttributeList::setFloat (AttrID id, double value)
{
    floats[key (id)] = value;
    return kResultOk;
}

tresult PLUGIN_API AttributeList::getFloat (AttrID id, double& value)
{
    const auto found = floats.find (key (id));
    if (found == floats.end())
        return kResultFalse;
    value = found->second;
    return kResultOk;
}

tresult PLUGIN_API AttributeList::setString (AttrID id, const Vst::TChar* string)
{
    if (string == nullptr)
        return kInvalidArgument;
    // Copies up to the terminating zero, so the text has to be terminated and the caller may reuse
    // its buffer afterwards.
    strings[key (id)] = std::u16string (reinterpret_cast<const char16_t*> (string));
    return kResultOk;
}

tresult PLUGIN_API AttributeList::getString (AttrID id, Vst::TChar* string, uint32 sizeInBytes)
{
    const auto found = strings.find (key (id));
    if (found == strings.end() || string == nullptr || sizeInBytes < sizeof (Vst::TChar))
        return kResultFalse;
    // The size is in bytes, and one character is kept back for the terminator. With 8 bytes and
    // 2-byte characters the room is 8 / 2 - 1 = 3, so "Lead" comes back as "Lea" and the result is
    // still kResultOk. The size check above keeps this subtraction from wrapping below zero.
    const auto room = sizeInBytes / sizeof (Vst::TChar) - 1;
    const auto count = std::min<std::size_t> (room, found->second.size());
    std::memcpy (string, found->second.data(), count * sizeof (Vst::TChar));
    string[count] = 0;
    return kResultOk;
}

tresult PLUGIN_API AttributeList::setBinary (AttrID id, const void* data, uint32 sizeInBytes)
{
    // A null pointer with size zero is accepted and stored as an empty value, which getBinary then
    // finds with size 0.
    if (data == nullptr && sizeInBytes > 0)
        return kInvalidArgument;
    const auto* bytes = static_cast<const char*> (data);
    binaries[key (id)] = std::vector<char> (bytes, bytes + sizeInBytes);
    return kResultOk;
}

tresult PLUGIN_API AttributeList::getBinary (AttrID id, const void*& data, uint32& sizeInBytes)
{
    const auto found = binaries.find (key (id));
    if (found == binaries.end())
        return kResultFalse;
    // Hands out a pointer into the stored vector, not a copy. It holds until the same id is set
    // again or the list is destroyed.
    data = found->second.data();
    sizeInBytes = static_cast<uint32> (found->second.size());
    return kResultOk;
}

Message::Message (bool withoutAttributes)
{
    if (!withoutAttributes)
        attributes = new AttributeList;
}

Message::~Message()
{
    if (attributes != nullptr)
        attributes->release();
}

tresult PLUGIN_API HostApplication::getName (Vst::String128 name)
{
    if (name == nullptr)
        return kInvalidArgument;
    const char* text = "vela_raw_host";
    std::size_t i = 0;
    for (; text[i] != 0; ++i)
        name[i] = static_cast<Vst::TChar> (text[i]);
    name[i] = 0;
    return kResultOk;
}

tresult PLUGIN_API HostApplication::createInstance (TUID cid, TUID interfaceId, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    FUnknown* made = nullptr;
    if (FUnknownPrivate::iidEqual (cid, Vst::IMessage::iid))
        made = static_cast<Vst::IMessage*> (new Message);
    else if (FUnknownPrivate::iidEqual (cid, Vst::IAttributeList::iid))
        made = static_cast<Vst::IAttributeList*> (new AttributeList);
    if (made == nullptr)
        return kResultFalse;
    // queryInterface takes the caller's reference, and the release then gives up the one from new.
    // If the object lacks the requested interface, that release is what frees it.
    const auto result = made->queryInterface (interfaceId, obj);
    made->release();
    return result;
}
