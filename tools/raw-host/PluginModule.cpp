/*
 * Loads a plug-in library, runs its entry function and keeps the factory it hands out. ModuleEntry
 * has to succeed before the factory is asked for, and the destructor goes the other way: it
 * releases the factory, then calls ModuleExit. Objects made by the factory must therefore be
 * released before the module is destroyed.
 */
#include "PluginModule.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

using namespace Steinberg;

PluginModule::PluginModule (const std::string& libraryPath)
{
    // RTLD_NOW resolves every symbol at load, so an unresolved function fails here and not in the
    // middle of a case.
    handle = dlopen (libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw std::runtime_error (std::string ("dlopen failed: ") + dlerror());

    auto moduleEntry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry"));
    moduleExit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit"));
    auto getFactory = reinterpret_cast<IPluginFactory* (*)()> (dlsym (handle, "GetPluginFactory"));
    if (moduleEntry == nullptr || moduleExit == nullptr || getFactory == nullptr)
        throw std::runtime_error ("the library lacks ModuleEntry, ModuleExit or GetPluginFactory");
    if (!moduleEntry (handle))
    {
        moduleExit = nullptr;
        throw std::runtime_error ("ModuleEntry failed");
    }
    pluginFactory = getFactory();
    if (pluginFactory == nullptr)
        throw std::runtime_error ("GetPluginFactory gave no factory");
}

PluginModule::~PluginModule()
{
    if (pluginFactory != nullptr)
        pluginFactory->release();
    if (moduleExit != nullptr)
        moduleExit();
}

// cid is written only when a class matches, so its content counts only after a true result. A
// class whose info cannot be read is passed over.
bool PluginModule::findClass (const char* category, TUID cid) const
{
    const auto count = pluginFactory->countClasses();
    for (int32 i = 0; i < count; ++i)
    {
        PClassInfo info{};
        if (pluginFactory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, category) == 0)
        {
            std::memcpy (cid, info.cid, sizeof (TUID));
            return true;
        }
    }
    return false;
}

std::string libraryInBundle (const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path given (path);
    if (!fs::is_directory (given))
        return path;
    // For a folder /x/Gain.vst3 the stem is Gain, giving
    // /x/Gain.vst3/Contents/x86_64-linux/Gain.so. Whether that file exists is left for dlopen to
    // find out.
    const auto name = given.stem().string();
    return (given / "Contents" / "x86_64-linux" / (name + ".so")).string();
}
