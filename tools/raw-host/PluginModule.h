#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <string>

// The plug-in library, opened the way a VST3 host opens it: dlopen, ModuleEntry, GetPluginFactory;
// ModuleExit when done. It is not closed again: the case's process ends soon after.
class PluginModule
{
public:
    // Throws std::runtime_error when the library or its entry points are missing.
    explicit PluginModule (const std::string& libraryPath);
    ~PluginModule();

    PluginModule (const PluginModule&) = delete;
    PluginModule& operator= (const PluginModule&) = delete;

    Steinberg::IPluginFactory& factory() const { return *pluginFactory; }
    // The class ID of the first class of the given category ("Audio Module Class").
    bool findClass (const char* category, Steinberg::TUID cid) const;

private:
    void* handle = nullptr;
    bool (*moduleExit)() = nullptr;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
};

// The library inside a bundle folder (Name.vst3/Contents/x86_64-linux/Name.so), or the path
// itself when it is not a folder.
std::string libraryInBundle (const std::string& path);
