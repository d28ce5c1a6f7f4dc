#include "processor/StoredNumberText.h"

#include <gtest/gtest.h>

// Long exponents become the number they stand for; everything else reaches JUCE's reader as
// it was stored, including text that only starts like a number.
TEST (StoredNumberText, OnlyExponentsTooLongForJucesReaderAreRewritten)
{
    struct Case
    {
        const char* stored;
        const char* expected;
    };
    const Case cases[] = {
        {"0.25", "0.25"},
        {"-1.5e3", "-1.5e3"},
        {"1e999999", "1e999999"},                     // six digits still fit JUCE's int
        {"1e0000000000999999", "1e0000000000999999"}, // leading zeros are not significant
        {"1e1000000", "inf"},
        {"  +7.E1000000 dB", "inf"},
        {"-.5e99999999999", "-inf"},
        {"1e-99999999999", "0"},
        {"-1e-99999999999", "0"},
        {"0.000e99999999999", "0"},
        {"e99999999999", "e99999999999"}, // no digits before it: JUCE reads 0 and stops
        {".e99999999999", ".e99999999999"},
        {"1.2.3e99999999999", "1.2.3e99999999999"}, // the second point ends the number
        {"nan", "nan"},
        {"abc", "abc"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ (withReadableExponent (c.stored), juce::String (c.expected)) << "stored: " << c.stored;
}
