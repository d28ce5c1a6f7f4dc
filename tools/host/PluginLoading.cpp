/*
 * Turns a path given by the user into the form that JUCE's VST3 hosting accepts on the platform,
 * then reads the module's plug-in classes and creates an instance of the first. A bundle folder
 * and the library inside it both lead to the same plug-in. Failures come back as a null instance
 * with a message, so callers test the instance before using anything else.
 */
#include "PluginLoading.h"

#if !JUCE_WINDOWS // Windows hosts load the library file itself, not the bundle folder
namespace
{
juce::File bundleFolderOf (const juce::File& given)
{
    // <bundle>.vst3/Contents/<arch>/<library>: two folders up from the library's folder.
    const juce::File contents = given.getParentDirectory().getParentDirectory();
    // Both names must match, so a library outside a bundle keeps its own path. For example,
    // X.vst3/Contents/arch/X.so gives X.vst3.
    if (contents.getFileName() == "Contents" && contents.getParentDirectory().hasFileExtension (".vst3"))
        return contents.getParentDirectory();
    return given;
}
} // namespace
#endif

juce::File resolvePluginPath (const juce::File& given)
{
#if JUCE_WINDOWS
    if (given.isDirectory())
    {
        const juce::File inner = given.getChildFile ("Contents")
                                     .getChildFile ("x86_64-win")
                                     .getChildFile (given.getFileNameWithoutExtension() + ".vst3");
        // If the folder lacks the expected inner file, the given path is returned as it is and the
        // caller's search reports the failure.
        if (inner.existsAsFile())
            return inner;
    }
    return given;
#else
    if (given.existsAsFile())
        return bundleFolderOf (given);
    return given;
#endif
}

LoadedPlugin loadVelaDyn (const juce::File& path, double sampleRate, int blockSize, juce::String& error)
{
    LoadedPlugin loaded;
    const juce::File resolved = resolvePluginPath (path);
    if (!resolved.exists())
    {
        error = "no plug-in at " + resolved.getFullPathName();
        return loaded;
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, resolved.getFullPathName());
    if (types.isEmpty())
    {
        error = "no VST3 plug-in class found in " + resolved.getFullPathName();
        return loaded;
    }

    // Copied by value, because the array owns its descriptions and deletes them on return.
    loaded.description = *types.getFirst();
    loaded.instance = format.createInstanceFromDescription (loaded.description, sampleRate, blockSize, error);
    // Guarantees that a null instance comes with a message, even when the format gave none.
    if (loaded.instance == nullptr && error.isEmpty())
        error = "the plug-in could not be instantiated";
    return loaded;
}
