#pragma once

#include <array>
#include <cstddef>
#include <cstring>

// Vela-Dyn's parameters as a VST3 host lists them, in the host's order: our nine, by the ID
// that a host does not see and the name that it does, then the wrapper's Bypass (whose "ID"
// here is only what --set accepts for it).
struct HostParameter
{
    const char* id;
    const char* name;
};

inline constexpr HostParameter hostParameters[] = {
    {"input", "Input"},
    {"clean", "Vari-Mu"},
    {"cleanActive", "Vari-Mu Active"},
    {"opto", "Opto"},
    {"optoActive", "Opto Active"},
    {"fet", "FET"},
    {"fetActive", "FET Active"},
    {"mix", "Mix"},
    {"output", "Output"},
    {"bypass", "Bypass"},
};
inline constexpr int numHostParameters = static_cast<int> (std::size (hostParameters));
inline constexpr int bypassIndex = numHostParameters - 1;

// Every parameter's normalised value, by host index.
using ParameterValues = std::array<float, numHostParameters>;

// Whether every value is the same to the last bit (NaN included).
inline bool bitIdentical (const ParameterValues& a, const ParameterValues& b)
{
    return std::memcmp (a.data(), b.data(), sizeof (float) * a.size()) == 0;
}

// The on/off parameters (the three stage switches and Bypass), whose values are 0 or 1.
inline bool isSwitchParameter (int index)
{
    return index == 2 || index == 4 || index == 6 || index == bypassIndex;
}
