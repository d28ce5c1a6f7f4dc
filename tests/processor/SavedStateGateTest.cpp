/*
 * Feeds crafted saved-state blocks to a processor and checks that each is either refused as a
 * whole or restored with just the expected parameters changed. Small builders make texts of a
 * chosen depth, size or attribute count, so that cases can sit exactly on a SavedStateGate bound
 * or one past it. Accepted blocks go a step further: the state is saved again and restored into a
 * fresh instance, which must end with the same parameter bits. The last two tests use that path
 * for stored values that are not finite, out of range or not numbers.
 */
#include "SavedStateTestSupport.h"

#include "processor/SavedStateGate.h"

#include <cmath>
#include <string_view>

using namespace processor_test;

namespace
{
// The size comes from the view and not from a terminator, so zero bytes inside the header survive.
// No header or closing zero is added, which lets a case end its block in mid-character.
juce::MemoryBlock rawBlock (std::string_view bytes)
{
    return juce::MemoryBlock (bytes.data(), bytes.size());
}

std::string repeated (std::string_view unit, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += unit;
    return text;
}

// A tree `depth` elements deep that sets mix to 0.2: the root, the PARAM, then empty levels.
std::string nested (int depth)
{
    // The root and the PARAM take two of the levels, so a depth of 5 leaves three n elements. The
    // depth must be at least 2, or the conversion to an unsigned count wraps to a huge number.
    const auto levels = static_cast<std::size_t> (depth - 2);
    return paramsXml ("PARAMETERS", "<PARAM id=\"mix\" value=\"0.2\">" + repeated ("<n>", levels) +
                                        repeated ("</n>", levels) + "</PARAM>");
}

// A text of exactly `size` bytes that sets mix to 0.2, padded with white space after the root.
std::string ofSize (std::size_t size)
{
    std::string text = paramsXml ("PARAMETERS", "<PARAM id=\"mix\" value=\"0.2\"/>");
    // The requested size must not be below the length of the bare text, or the unsigned difference
    // wraps and append throws.
    text.append (size - text.size(), ' ');
    return text;
}

// A PARAM setting mix to 0.2 with `count` attributes in all.
std::string withAttributes (std::size_t count)
{
    std::string extra;
    // id and value are the first two attributes, so the extra names start at a2. A count of 64
    // ends at a63, the name that the accepted case looks for in the next save.
    for (std::size_t i = 2; i < count; ++i)
        extra += " a" + std::to_string (i) + "=\"\"";
    return paramsXml ("PARAMETERS", "<PARAM id=\"mix\" value=\"0.2\"" + extra + "/>");
}

// The attributes go in as raw text without escaping, which lets the cases pass in broken quoting,
// entities and invalid bytes.
std::string oneParam (const std::string& attributes)
{
    return paramsXml ("PARAMETERS", "<PARAM " + attributes + "/>");
}

// The test's processors hold valuesB; each case changes these parameters, in their own units.
using Changes = std::map<std::string, float>;

void expectOnlyChanged (const std::vector<float>& before, const std::vector<float>& after,
                        const Changes& changes)
{
    for (std::size_t i = 0; i < allParameterIds().size(); ++i)
    {
        const char* id = allParameterIds()[i];
        const auto changed = changes.find (id);
        if (changed == changes.end())
        {
            // Bits are compared rather than values, so a change from 0.0 to -0.0 shows, and a NaN
            // would match the same NaN.
            EXPECT_EQ (std::bit_cast<std::uint32_t> (after[i]), std::bit_cast<std::uint32_t> (before[i]))
                << id;
        }
        else
        {
            // The expected value is a float literal, while the actual one has gone through text
            // and the parameter's range, so a few units in the last place are allowed.
            EXPECT_FLOAT_EQ (after[i], changed->second) << id;
        }
    }
}

// Restores, checks the parameters, and checks that the next save restores the same values
// into a fresh instance and still holds `kept`.
void expectAccepted (const juce::MemoryBlock& block, const Changes& changes, const std::string& kept = "")
{
    BrindleVelaDynAudioProcessor processor;
    setAll (processor, valuesB);
    // Read back from the processor rather than taken from valuesB, since setting a value converts
    // it to 0..1 and back and may round it.
    const std::vector<float> before = allRawValues (processor);

    restore (processor, block);
    const std::vector<float> after = allRawValues (processor);
    expectOnlyChanged (before, after, changes);

    const juce::MemoryBlock next = save (processor);
    if (!kept.empty())
    {
        // The search runs over the text as JUCE writes it back, so `kept` must use JUCE's
        // spelling, for example a character reference where the stored text had raw bytes.
        EXPECT_NE (xmlText (next).find (kept), std::string::npos) << xmlText (next);
    }
    BrindleVelaDynAudioProcessor fresh;
    // The fresh instance has not been given valuesB, so a parameter missing from the save would
    // stay at its starting value and could differ below.
    restore (fresh, next);
    EXPECT_EQ (allRawBits (fresh), allRawBits (processor));
}

struct Block
{
    const char* what;
    juce::MemoryBlock block;
};
} // namespace

// Reproducers of damaged and hostile saved state that reached JUCE's parser, then the other
// kinds of text the gate refuses.
TEST (SavedStateGate, RefusesTheBlockAsAWhole)
{
    using namespace std::string_literals;
    // The base for the cases that splice something in. Cutting declaration.size() + 1 characters
    // drops the declaration and the separator after it, so that a document type or another
    // declaration can be put before the root.
    const std::string valid = paramsXml ("PARAMETERS", "<PARAM id=\"mix\" value=\"0.2\"/>");
    // Each entity repeats the one before it ten times: a is 10 characters, b 100 and c 1000, so
    // the single reference to d would expand to 10,000.
    const std::string billionLaughs =
        declaration + " <!DOCTYPE PARAMETERS [<!ENTITY a \"aaaaaaaaaa\">" +
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">" +
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>" +
        oneParam ("id=\"sidechain\" value=\"&d;\"").substr (declaration.size() + 1);

    // Several cases depend on exact sizes. In the first raw block the length 0x0c is 12: three
    // bytes each for the tags a and b, the cut end tag and the broken sequence. In the later raw
    // block 0x0f claims 15 bytes where 14 follow, 13 for the root and one lead byte. The note of
    // '>' signs fills a third of the size bound and grows fourfold when written back, to four
    // thirds of it. The base64 cases name one property twice, because JUCE stores base64:value
    // under the name value.
    const Block cases[] = {
        // A broken UTF-8 sequence at the end of the text: JUCE's decoder read past the block.
        {"an unclosed tag cut inside a broken UTF-8 sequence",
         rawBlock ("\x56\x43\x32\x21\x0c\x00\x00\x00<a><b></a\xda\x4d\x3e"s)},
        // 30 000 levels (210 KB): JUCE's parser recursed until the stack ran out.
        {"nesting 30000 deep",
         frame (paramsXml ("PARAMETERS", repeated ("<a>", 30000) + repeated ("</a>", 30000)))},
        {"value given twice", frame (oneParam ("id=\"input\" value=\"0\" value=\"5\""))},

        {"nesting just past the bound", frame (nested (SavedStateGate::maxDepth + 1))},
        {"2000 levels within the size bound", frame (nested (2000))},
        {"text one byte past the size bound", frame (ofSize (SavedStateGate::maxTextBytes + 1))},
        {"huge claimed length over a text past the bound",
         frame (ofSize (SavedStateGate::maxTextBytes + 100), 0x7fffffff)},
        {"attributes past the bound", frame (withAttributes (SavedStateGate::maxAttributesPerElement + 1))},
        // JUCE writes each '>' of an attribute as "&gt;": the next save would not come back.
        {"text whose next save passes the size bound",
         frame (oneParam ("id=\"mix\" value=\"0.2\" note=\"" +
                          std::string (SavedStateGate::maxTextBytes / 3, '>') + "\""))},
        {"text that fits only without the parameters it leaves out",
         frame (paramsXml ("PARAMETERS", repeated ("<a/>", (SavedStateGate::maxTextBytes - 100) / 4)))},

        {"lone continuation byte", frame (oneParam ("id=\"mix\" value=\"0.2\" note=\"\x80\""))},
        {"two-byte sequence without its second byte",
         frame (oneParam ("id=\"mix\" value=\"0.2\" note=\"\xc3\""))},
        {"overlong encoding of '/'", frame (oneParam ("id=\"mix\" value=\"0.2\" note=\"\xc0\xaf\""))},
        {"encoded surrogate", frame (oneParam ("id=\"mix\" value=\"0.2\" note=\"\xed\xa0\x80\""))},
        {"beyond U+10FFFF", frame (oneParam ("id=\"mix\" value=\"0.2\" note=\"\xf4\x90\x80\x80\""))},
        {"byte 0xFF", frame (oneParam ("id=\"mix\" value=\"0.2\" note=\"\xff\""))},
        {"length cut inside a character at the end of the block",
         rawBlock ("\x56\x43\x32\x21\x0f\x00\x00\x00<PARAMETERS/>\xc3"s)},
        {"declared 8-bit encoding does not make its bytes valid",
         frame ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?> " +
                oneParam ("id=\"mix\" value=\"0.2\" note=\"\xe9\"").substr (declaration.size() + 1))},

        {"id given twice", frame (oneParam ("id=\"mix\" value=\"0.2\" id=\"output\""))},
        {"base64 twin after the attribute",
         frame (oneParam ("id=\"mix\" value=\"0.2\" base64:value=\"4.AAAAAA\""))},
        {"base64 twin before the attribute",
         frame (oneParam ("id=\"mix\" base64:value=\"4.AAAAAA\" value=\"0.2\""))},

        {"document type",
         frame (declaration + " <!DOCTYPE PARAMETERS>" + valid.substr (declaration.size() + 1))},
        {"internal entity", frame (declaration + " <!DOCTYPE PARAMETERS [<!ENTITY v \"0.2\">]>" +
                                   oneParam ("id=\"mix\" value=\"&v;\"").substr (declaration.size() + 1))},
        {"nested entities", frame (billionLaughs)},
        {"external entity",
         frame (declaration + " <!DOCTYPE PARAMETERS [<!ENTITY v SYSTEM \"/etc/hostname\">]>" +
                oneParam ("id=\"mix\" value=\"&v;\"").substr (declaration.size() + 1))},
        {"undefined entity", frame (oneParam ("id=\"mix\" value=\"&v;\""))},
        {"predefined entity in capitals", frame (oneParam ("id=\"mix\" value=\"0.2\" note=\"&AMP;\""))},

        {"mismatched end tag", frame (paramsXml ("PARAMETERS", "<PARAM id=\"mix\" value=\"0.2\"></PARAMX>"))},
        {"second element after the root", frame (valid + "<PARAMETERS/>")},
        {"unquoted attribute", frame (oneParam ("id=\"mix\" value=0.2"))},
        {"'<' in an attribute", frame (oneParam ("id=\"mix\" value=\"0.2\" note=\"<\""))},
        {"'--' inside a comment",
         frame (paramsXml ("PARAMETERS", "<!-- a -- b --><PARAM id=\"mix\" value=\"0.2\"/>"))},
        {"zero byte inside the element tree",
         frame (valid.substr (0, valid.size() - 5) + '\0' + valid.substr (valid.size() - 5))},
        {"text after the root", frame (valid + "x")},
        // JUCE's parser never returns from this one.
        {"processing instruction before text", frame (paramsXml ("PARAMETERS", "<?note x?>text"))},
        {"processing instruction before the root",
         frame (declaration + " <?note x?>" + valid.substr (declaration.size() + 1))},

        // Well-formed, but JUCE's parser reads these attribute values differently.
        {"line break inside an attribute value", frame (oneParam ("id=\"mix\" value=\"0.2\" note=\"a\nb\""))},
        {"tab inside an attribute value", frame (oneParam ("id=\"mix\" value=\"0.2\"\tnote=\"a\tb\""))},
        {"character reference of nine digits", frame (oneParam ("id=\"mix\" value=\"&#x000000030;.2\""))},
    };
    for (const Block& c : cases)
    {
        SCOPED_TRACE (c.what);
        expectRefused (c.block);
    }
}

TEST (SavedStateGate, AcceptsWhatTheWrapperRulesAllow)
{
    using namespace std::string_literals;
    const std::string valid = paramsXml ("PARAMETERS", "<PARAM id=\"mix\" value=\"0.2\"/>");
    // All the cases expect this one change. The CDATA case holds text that looks like a PARAM for
    // output; if it were taken for an element without a value, output would go to its default, so
    // output has to stay as it was.
    const Changes mix{{"mix", 0.2f}};

    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
        Changes changes;
        std::string kept; // text that the next save still carries
    };
    // The block is taken by value, so the bytes are added to a copy, behind the framed text.
    const auto withBytesAfter = [] (juce::MemoryBlock block, std::string_view after)
    {
        block.append (after.data(), after.size());
        return block;
    };
    // The s suffix keeps the zero byte and what follows it in the string. Reading has to end at
    // that zero, because the second end tag and the bytes ff and fe behind it would get the text
    // refused.
    const std::string endingAtZero = valid + "\0 </PARAMETERS> \xff\xfe"s;

    // The first three cases sit exactly on the bounds that the refusal test exceeds by one. In the
    // references case decimal 48 is the character 0 and hexadecimal 32 is the character 2, so the
    // value reads 0.2; in its note the apostrophe comes back plain and the line feed as a
    // reference. In the multi-byte case c3 a9 decodes to 233, e2 82 ac to 8364 and f0 9d 84 9e to
    // 119070.
    const Case cases[] = {
        {"nesting at the bound", frame (nested (SavedStateGate::maxDepth)), mix, "<n><n>"},
        {"text at the size bound", frame (ofSize (SavedStateGate::maxTextBytes)), mix, ""},
        {"attributes at the bound", frame (withAttributes (SavedStateGate::maxAttributesPerElement)), mix,
         "a63=\"\""},
        {"bytes after the text", withBytesAfter (frame (valid), "\xff\x00 trailing <junk"s), mix, ""},
        {"text ends at a zero byte inside the length", frame (endingAtZero), mix, ""},
        {"length beyond the data, ending on the terminator", frame (valid, 0x7fffffff), mix, ""},
        {"no declaration", frame ("<PARAMETERS><PARAM id=\"mix\" value=\"0.2\"/></PARAMETERS>"), mix, ""},
        {"another declared encoding over ASCII text",
         frame ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + valid.substr (declaration.size())), mix,
         ""},
        {"comments, text and CDATA",
         frame (paramsXml ("PARAMETERS", "<!-- saved -->some text<![CDATA[<PARAM id=\"output\"/>]]>"
                                         "<PARAM id=\"mix\" value=\"0.2\">more</PARAM>")),
         mix, ""},
        {"character and predefined entity references",
         frame (oneParam ("id=\"mix\" value=\"&#48;.&#x32;\" note=\"&amp;&lt;&gt;&quot;&apos;&#10;\"")), mix,
         "note=\"&amp;&lt;&gt;&quot;'&#10;\""},
        {"single quotes and line breaks between attributes", frame (oneParam ("id='mix'\n\tvalue='0.2'\r\n")),
         mix, ""},
        {"multi-byte characters in an unknown attribute",
         frame (oneParam ("id=\"mix\" value=\"0.2\" note=\"\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e\"")), mix,
         "note=\"&#233;&#8364;&#119070;\""}, // JUCE writes them as character references
        {"an unknown element with its own children",
         frame (paramsXml ("PARAMETERS",
                           "<PARAM id=\"mix\" value=\"0.2\"/><extra x=\"1\"><deeper y=\"2\"/></extra>")),
         mix, "<extra x=\"1\"><deeper y=\"2\"/></extra>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        expectAccepted (c.block, c.changes, c.kept);
    }
}

// "nan" for two parameters, and its kin: a stored value that is not a finite number leaves that parameter
// as it was, for this restore and after the next save and restore.
TEST (SavedStateValues, NonFiniteValueLeavesTheParameterAsItWas)
{
    {
        SCOPED_TRACE ("nan for output and fetActive");
        const juce::MemoryBlock block = frame (paramsXml (
            "PARAMETERS", "<PARAM id=\"output\" value=\"nan\"/><PARAM id=\"fetActive\" value=\"nan\"/>"));
        // With no changes listed, all nine parameters must keep their exact bits.
        expectAccepted (block, {});
    }

    // The long exponents catch wrapping: 4294967306 is 2^32 + 10, so a reader with a 32-bit
    // exponent would take the last text for 0.01e10, a finite 1e8, and let it through.
    for (const char* stored : {"nan", "NaN", "-nan", " nan", "inf", "-inf", "+inf", "Infinity", "1e999",
                               "-1e999", "1e99999999999", "-2.5E+000000099999999999", "0.01e4294967306"})
    {
        for (const char* id : allParameterIds())
        {
            // mix is the control: each block also sets it to 0.2, which shows that the bad value
            // costs only its own parameter. That leaves 13 texts for 8 ids, 104 blocks in all.
            if (std::string_view (id) == "mix")
                continue;
            SCOPED_TRACE (std::string (id) + " = " + stored);
            // The bad PARAM comes first, so a restore that stopped at it would miss mix.
            const std::string children = "<PARAM id=\"" + std::string (id) + "\" value=\"" + stored +
                                         "\"/><PARAM id=\"mix\" value=\"0.2\"/>";
            expectAccepted (frame (paramsXml ("PARAMETERS", children)), {{"mix", 0.2f}});
        }
    }
}

// Finite values outside a range clamp as JUCE's parameters clamp them; text that reads as no
// number at all reads as 0, as it always has.
TEST (SavedStateValues, FiniteValuesClampAndWordsReadAsZero)
{
    struct Case
    {
        const char* id;
        const char* stored;
        float expected;
    };
    // The expected values show the ranges: 0 to 1 for mix, -18 to 18 for output and -12 to 24 for
    // input. 1e39 is above the largest float, about 3.4e38, but finite as a double, so it has to
    // clamp to 18 and not count as infinite. "0.5 dB" counts as 0.5, since the number in front is
    // read and the rest ignored. A zero stays zero whatever its exponent, even at 2^32.
    const Case cases[] = {
        {"mix", "5", 1.0f},
        {"mix", "-1", 0.0f},
        {"output", "1e39", 18.0f},
        {"output", "-1e39", -18.0f},
        {"input", "100", 24.0f},
        {"input", "-1e300", -12.0f},
        {"cleanActive", "7", 1.0f},
        {"optoActive", "-3", 0.0f},
        {"mix", "abc", 0.0f},
        {"output", "abc", 0.0f},
        {"fet", "0.5 dB", 0.5f},
        // exponents too long for JUCE's reader: zero, as the number is
        {"output", "3e-99999999999", 0.0f},
        {"mix", "0e99999999999", 0.0f},
        {"input", "-0.0E+4294967296", 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (std::string (c.id) + " = " + c.stored);
        expectAccepted (frame (oneParam ("id=\"" + std::string (c.id) + "\" value=\"" + c.stored + "\"")),
                        {{c.id, c.expected}});
    }
}
