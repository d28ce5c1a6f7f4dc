#pragma once

// The parameters' IDs. Hosts store automation and projects under these strings, so they
// never change.
namespace ParameterIds
{
inline constexpr const char* input = "input";
inline constexpr const char* clean = "clean";
inline constexpr const char* cleanActive = "cleanActive";
inline constexpr const char* opto = "opto";
inline constexpr const char* optoActive = "optoActive";
inline constexpr const char* fet = "fet";
inline constexpr const char* fetActive = "fetActive";
inline constexpr const char* mix = "mix";
inline constexpr const char* output = "output";
} // namespace ParameterIds
