#pragma once

// A host may ask an object for an interface without an ID, or without somewhere to put the
// answer; JUCE's and the SDK's queryInterface read and write through both unchecked.
namespace VelaWrapper
{
// True when the query lacks either. Where there is somewhere to put the answer, it is cleared.
inline bool lacksQueryArguments (const char* interfaceId, void** answer) noexcept
{
    if (answer == nullptr)
        return true;
    if (interfaceId != nullptr)
        return false;
    *answer = nullptr;
    return true;
}
} // namespace VelaWrapper
