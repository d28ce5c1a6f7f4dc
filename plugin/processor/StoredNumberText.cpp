#include "processor/StoredNumberText.h"

namespace
{
// More significant exponent digits than this may overflow JUCE's int arithmetic once its own
// adjustments for long mantissas are added.
constexpr int maxExponentDigits = 6;
} // namespace

juce::String withReadableExponent (const juce::String& storedNumber)
{
    // The same scan as JUCE's reader: white space, one sign, digits with at most one point,
    // then 'e' or 'E', one sign and the exponent's digits.
    auto text = storedNumber.getCharPointer().findEndOfWhitespace();
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = text.getAndAdvance() == '-';

    bool anyDigit = false, anyNonZeroDigit = false, pointSeen = false;
    for (;; ++text)
    {
        if (text.isDigit())
        {
            anyDigit = true;
            anyNonZeroDigit = anyNonZeroDigit || *text != '0';
        }
        else if (*text == '.' && !pointSeen)
        {
            pointSeen = true;
        }
        else
        {
            break;
        }
    }
    if (!anyDigit || (*text != 'e' && *text != 'E'))
        return storedNumber;

    ++text;
    bool negativeExponent = false;
    if (*text == '-' || *text == '+')
        negativeExponent = text.getAndAdvance() == '-';
    while (*text == '0')
        ++text;
    int significantExponentDigits = 0;
    while (text.isDigit())
    {
        ++significantExponentDigits;
        ++text;
    }
    if (significantExponentDigits <= maxExponentDigits)
        return storedNumber;

    if (!anyNonZeroDigit || negativeExponent)
        return "0";
    return negative ? "-inf" : "inf";
}
