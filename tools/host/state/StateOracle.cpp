/*
 * Judges what loading a state blob did to the plug-in's parameters. A test builds a
 * StateExpectation by chaining sets, maySet and setsAll; judgeRestore then holds the readings
 * taken before and after the load against it and returns an empty string or the first problem
 * found. The range check comes first, whatever outcome is expected, and only then does the outcome
 * choose between comparing bits, comparing with allowed values and searching the blob for IDs.
 */
#include "StateOracle.h"

#include <cmath>
#include <cstring>

namespace
{
// Applies to values a blob names; a value that is kept must match bit for bit instead.
constexpr float valueTolerance = 1.0e-6f;

bool sameBits (float a, float b)
{
    // Comparing bytes tells 0 from -0 and lets a NaN equal itself, neither of which == would do.
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

juce::String acceptedProblem (const StateExpectation& expectation, const ParameterValues& before,
                              const ParameterValues& after)
{
    for (int i = 0; i < numHostParameters; ++i)
    {
        const auto index = static_cast<size_t> (i);
        const AllowedValue& allowed = expectation.parameters[index];
        // After maySet (3, 0.5f) with 0.2 before, both 0.2 and 0.5 pass, while 0.3 is reported as
        // not "its value 0.2 or 0.5". An entry with mayKeep and no values demands the old bits.
        bool ok = allowed.mayKeep && sameBits (after[index], before[index]);
        for (float value : allowed.values)
            ok = ok || std::abs (after[index] - value) <= valueTolerance;
        if (!ok)
        {
            juce::String wanted =
                allowed.mayKeep ? "its value " + juce::String (before[index]) : juce::String();
            for (float value : allowed.values)
                wanted << (wanted.isEmpty() ? "" : " or ") << value;
            return "parameter " + juce::String (i) + " is " + juce::String (after[index]) + ", not " + wanted;
        }
    }
    return {};
}

// Whether the bytes spell out a parameter's ID as an attribute value would hold it.
bool bytesName (const juce::MemoryBlock& blob, int index)
{
    const auto* bytes = static_cast<const char*> (blob.getData());
    const std::string haystack (bytes, blob.getSize());
    if (index == bypassIndex)
        return haystack.find ("Bypass") != std::string::npos;
    const std::string id = hostParameters[index].id;
    return haystack.find ('"' + id + '"') != std::string::npos ||
           haystack.find ('\'' + id + '\'') != std::string::npos;
}
} // namespace

StateExpectation& StateExpectation::sets (int index, float value)
{
    // Replaces the whole entry, so the last call for an index wins and a setsAll can be refined by
    // a later sets or maySet.
    parameters[static_cast<size_t> (index)] = {false, {value}};
    return *this;
}

StateExpectation& StateExpectation::maySet (int index, float value)
{
    parameters[static_cast<size_t> (index)] = {true, {value}};
    return *this;
}

StateExpectation& StateExpectation::setsAll (const ParameterValues& values, bool withBypass)
{
    // Without withBypass the Bypass entry stays as it was, which after accepted() means that
    // Bypass must keep its value.
    for (int i = 0; i < numHostParameters; ++i)
        if (i != bypassIndex || withBypass)
            sets (i, values[static_cast<size_t> (i)]);
    return *this;
}

juce::String describeValues (const ParameterValues& values)
{
    juce::String text;
    for (float value : values)
        text << (text.isEmpty() ? "" : " ") << juce::String (value, 6);
    return text;
}

juce::String judgeRestore (const juce::MemoryBlock& blob, const StateExpectation& expectation,
                           const ParameterValues& before, const ParameterValues& after)
{
    for (int i = 0; i < numHostParameters; ++i)
    {
        const float value = after[static_cast<size_t> (i)];
        if (!std::isfinite (value) || value < 0.0f || value > 1.0f ||
            (isSwitchParameter (i) && value != 0.0f && value != 1.0f))
            return "parameter " + juce::String (i) + " reads " + juce::String (value);
    }

    const bool kept = bitIdentical (before, after);
    switch (expectation.outcome)
    {
        case StateOutcome::refused:
            return kept ? juce::String() : juce::String ("a refused state changed parameters");
        case StateOutcome::accepted:
            return acceptedProblem (expectation, before, after);
        case StateOutcome::refusedOrAccepted:
        {
            // Unchanged values count as a refusal even where an entry forbids keeping; once one
            // bit differs, every entry has to hold.
            if (kept)
                return {};
            const juce::String problem = acceptedProblem (expectation, before, after);
            return problem.isEmpty() ? problem : "neither refused nor accepted as expected: " + problem;
        }
        case StateOutcome::unknown:
            // Only which parameters changed is judged here; their new values have passed the range
            // check above and nothing more is asked of them.
            for (int i = 0; i < numHostParameters; ++i)
                if (!sameBits (before[static_cast<size_t> (i)], after[static_cast<size_t> (i)]) &&
                    !bytesName (blob, i))
                    return "parameter " + juce::String (i) + " changed though the state does not name it";
            return {};
    }
    return {};
}
