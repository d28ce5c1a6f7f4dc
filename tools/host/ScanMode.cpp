/*
 * Searches the default VST3 folders, reads every module found into a known-plug-in list, prints
 * that list and picks the module to load. Matching modules are collected separately while
 * scanning, so the choice follows search order and not the sorted order of the printed list.
 */
#include "ScanMode.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

namespace
{
// Both fields must match exactly, including case, so a plug-in that shares only the name is not
// taken.
bool isVelaDyn (const juce::PluginDescription& d)
{
    return d.name == "Vela-Dyn" && d.manufacturerName == "Brindle";
}
} // namespace

juce::File scanForVelaDyn()
{
    juce::VST3PluginFormat format;
    const juce::FileSearchPath folders = format.getDefaultLocationsToSearch();

    std::cout << "Scan: the default VST3 folders\n";
    for (int i = 0; i < folders.getNumPaths(); ++i)
        std::cout << "  " << folders[i].getFullPathName() << (folders[i].isDirectory() ? "" : "  (none)")
                  << '\n';

    // The flags ask for a recursive search and leave out plug-ins that would need asynchronous
    // instantiation.
    const juce::StringArray modules = format.searchPathsForPlugins (folders, true, false);
    std::cout << "Modules found: " << modules.size() << '\n';

    juce::KnownPluginList list;
    juce::StringArray velaModules;
    for (const juce::String& module : modules)
    {
        std::cout << "  " << module << '\n';
        juce::OwnedArray<juce::PluginDescription> types;
        // False forces a read of the module even if the list already holds it. The descriptions
        // belong to this pass's array and are freed with it, so only the path string is kept.
        list.scanAndAddFile (module, false, types, format);
        if (types.isEmpty())
            std::cout << "    (no plug-in class could be read from it)\n";
        // One module can hold several matching classes; its path is still recorded once.
        for (const auto* type : types)
            if (isVelaDyn (*type))
                velaModules.addIfNotAlreadyThere (type->fileOrIdentifier);
    }

    // Sorts only what is printed; velaModules keeps the order in which modules were found.
    list.sort (juce::KnownPluginList::sortAlphabetically, true);
    std::cout << "Plug-in list\n";
    for (const juce::PluginDescription& d : list.getTypes())
        std::cout << "  " << d.name.paddedRight (' ', 16) << d.manufacturerName.paddedRight (' ', 12)
                  << d.version.paddedRight (' ', 8) << d.category.paddedRight (' ', 8) << d.fileOrIdentifier
                  << '\n';
    std::cout << '\n';

    if (velaModules.isEmpty())
    {
        std::cerr << "vela_host: the scan found no Vela-Dyn by Brindle in the default VST3 folders\n";
        // The caller recognises failure by comparing the result with an empty File.
        return {};
    }
    // Each folder's copy is a plug-in of its own in a host's list; load the first, as found.
    std::cout << "Loading Vela-Dyn from " << velaModules[0] << "\n\n";
    return juce::File (velaModules[0]);
}
