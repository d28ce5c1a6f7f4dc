/*
 * Builds the fuzz cases: each pairs a blob with the expectation the plug-in's behaviour is checked
 * against. The family builders either write an XML document and record what it should set as they
 * go, or damage the bytes of a sound state and work out what must survive. blockOf and the
 * StateBlobs functions then frame the result. Choices are drawn from the caller's generator, so
 * adding, removing or reordering a draw changes the cases that an existing seed gives.
 * randomFuzzCase picks a family, while truncatedState is also called directly for the systematic
 * cuts.
 */
#include "StateFuzzCases.h"

#include "StateBlobs.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
// Normalised values, in the order of hostParameters without its last entry. parameterDocument
// expects them for a PARAM that has no value attribute, so they must match the plug-in's own
// defaults.
constexpr float defaults[numHostParameters - 1] = {0.5f, 0.35f, 1.0f, 0.25f, 1.0f, 0.15f, 1.0f, 1.0f, 0.5f};

// The normalised value a stored plain value gives, clamped to the range as the plug-in does.
float normalisedOf (int index, double plain)
{
    // Worked values: input -6 gives 0.5 * 6 / 12 = 0.25 and input +12 gives 0.5 + 0.5 * 12 / 24 =
    // 0.75, so 0 dB sits at 0.5 from either side. Output +9 gives 27 / 36 = 0.75.
    double n = 0.0;
    if (index == 0) // input: -12 .. 0 .. +24 dB on the two halves of the travel
        n = plain <= 0.0 ? 0.5 * (plain + 12.0) / 12.0 : 0.5 + 0.5 * plain / 24.0;
    else if (index == 8) // output: -18 .. +18 dB
        n = (plain + 18.0) / 36.0;
    else
        n = plain;
    // The clamp covers the values beyond the range: input 99 gives 2.5625 and ends at 1. Switches
    // are snapped afterwards, so 5 counts as on and -2 as off.
    n = std::clamp (n, 0.0, 1.0);
    if (isSwitchParameter (index))
        return n >= 0.5 ? 1.0f : 0.0f;
    return static_cast<float> (n);
}

// A plain value for the parameter: the ends, the middle and beyond, or any in and around its range.
double plainValueFor (juce::Random& random, int index)
{
    static constexpr double inputs[] = {-12, -6, 0, 12, 24, -40, 99};
    static constexpr double outputs[] = {-18, -9, 0, 9, 18, -100, 100};
    static constexpr double units[] = {0, 0.25, 0.75, 1, -3, 7};
    static constexpr double switches[] = {0, 1, 5, -2};
    if (isSwitchParameter (index))
        return switches[random.nextInt (4)];
    // One time in three the value is drawn evenly from a span reaching 2 beyond both ends: -14 to
    // 26 for the input, -20 to 20 for the output, -2 to 3 for the others. Otherwise it comes from
    // the tables.
    if (random.nextInt (3) == 0)
    {
        const double low = index == 0 ? -12.0 : index == 8 ? -18.0 : 0.0;
        const double high = index == 0 ? 24.0 : index == 8 ? 18.0 : 1.0;
        return low - 2.0 + (high - low + 4.0) * random.nextDouble();
    }
    if (index == 0)
        return inputs[random.nextInt (7)];
    if (index == 8)
        return outputs[random.nextInt (7)];
    return units[random.nextInt (6)];
}

// Six decimals, so the text can differ from the value by up to 0.0000005. The expectations are
// worked out from the unrounded value and can be off by no more than that step.
std::string numberText (double value)
{
    return juce::String (value, 6).toStdString();
}

// Writes one character of text as a decimal or hexadecimal character reference, sometimes.
std::string maybeCharacterReference (juce::Random& random, const std::string& text)
{
    if (text.empty() || random.nextInt (4) != 0)
        return text;
    // Only the first character is replaced: "0.5" becomes "&#48;.5" or "&#x30;.5", which an XML
    // parser reads as the same text, so the expectation stays as it is. The unsigned cast keeps
    // the code from turning negative for bytes above 127.
    const auto first = static_cast<unsigned char> (text[0]);
    const std::string reference = random.nextBool()
                                      ? "&#" + std::to_string (first) + ";"
                                      : "&#x" + juce::String::toHexString (first).toStdString() + ";";
    return reference + text.substr (1);
}

// Varies quotes and spacing in ways XML treats as equal. The value goes in as it is, so callers
// must pass text without quotes and with & and < already escaped.
std::string attribute (juce::Random& random, const std::string& name, const std::string& value)
{
    const char quote = random.nextInt (4) == 0 ? '\'' : '"';
    const std::string space = random.nextInt (6) == 0 ? "  " : " ";
    return space + name + (random.nextInt (8) == 0 ? " = " : "=") + quote + value + quote;
}

// A null value leaves the value attribute out altogether. Order, the extra note and the nested
// element vary at random, so a reader that relies on id coming first, or on an empty element,
// gives a wrong result.
std::string paramElement (juce::Random& random, const std::string& id, const std::string* value)
{
    std::vector<std::string> attributes{attribute (random, "id", id)};
    if (value != nullptr)
        attributes.push_back (attribute (random, "value", maybeCharacterReference (random, *value)));
    if (random.nextInt (5) == 0)
        attributes.push_back (attribute (random, "note", "a&amp;b&lt;c&quot;"));
    if (random.nextBool())
        std::reverse (attributes.begin(), attributes.end());
    std::string element = "<PARAM";
    for (const std::string& a : attributes)
        element += a;
    if (random.nextInt (6) == 0)
        return element + "><sub x=\"1\"/></PARAM>";
    return element + (random.nextBool() ? "/>" : "></PARAM>");
}

// Things a document may hold between the PARAM elements without naming a parameter.
std::string harmlessExtra (juce::Random& random)
{
    // The comment and the CDATA section hold a PARAM that would set mix to 0. It is only text
    // there, so a reader that searched for tags without parsing would show up as a wrong mix.
    switch (random.nextInt (7))
    {
        case 0:
            return "<!-- a comment, <PARAM id=\"mix\" value=\"0\"/> -->";
        case 1:
            return "<![CDATA[<PARAM id=\"mix\" value=\"0\"/> & <]]>";
        case 2:
            return "<Other/>";
        case 3:
            return "<PARAM id=\"unknown" + std::to_string (random.nextInt (100)) + "\" value=\"1\"/>";
        case 4:
            return "<Other a=\"1\"><b/></Other>";
        case 5:
            return " text &amp; more ";
        default:
            return "<PARAM value=\"0.5\"/>";
    }
}

std::string rootTag (juce::Random& random)
{
    // The repeated name makes three draws in five use PARAMETERS. The other names are expected to
    // be accepted just the same, as the expectation does not depend on the root.
    static const char* const roots[] = {"PARAMETERS", "PARAMETERS", "PARAMETERS", "Preset", "x"};
    return roots[random.nextInt (5)];
}

// A document of the plug-in's kind; every parameter it names is recorded in expectation.
// With duplicates, some parameters are named twice with different values.
std::string parameterDocument (juce::Random& random, StateExpectation& expectation, bool duplicates)
{
    const std::string root = rootTag (random);
    std::string xml = (random.nextInt (4) == 0 ? "" : declaration) + "<" + root +
                      (random.nextInt (4) == 0 ? " version=\"2\"" : "") + ">";
    for (int i = 0; i < numHostParameters - 1; ++i)
    {
        // One parameter in four is left out of the document, and no expectation is recorded for it
        // here.
        if (random.nextInt (4) == 0)
        {
            if (random.nextInt (3) == 0)
                xml += harmlessExtra (random);
            continue;
        }
        const std::string id = hostParameters[i].id;
        if (random.nextInt (12) == 0)
        {
            xml += paramElement (random, id, nullptr); // no value: the parameter's default
            expectation.sets (i, defaults[i]);
            continue;
        }
        const double plain = plainValueFor (random, i);
        const std::string text = numberText (plain);
        xml += paramElement (random, id, &text);
        expectation.sets (i, normalisedOf (i, plain));
        if (duplicates && random.nextBool())
        {
            // Both values go into the list, because the expectation does not settle which of the
            // two elements wins.
            const double other = plainValueFor (random, i);
            const std::string otherText = numberText (other);
            xml += paramElement (random, id, &otherText);
            expectation.parameters[static_cast<size_t> (i)].values.push_back (normalisedOf (i, other));
        }
        if (random.nextInt (5) == 0)
            xml += harmlessExtra (random);
    }
    return xml + "</" + root + ">";
}

// Goes through a MemoryBlock instead of a juce::String, so bytes that are not valid UTF-8 reach
// the block unchanged. refusedXmlCase depends on that.
juce::MemoryBlock blockOf (const std::string& text)
{
    return xmlBlock (juce::MemoryBlock (text.data(), text.size()));
}

// Sometimes with the wrapper's trailer and a bypass the expectation then names.
juce::MemoryBlock maybeWithBypass (juce::Random& random, const juce::MemoryBlock& state,
                                   StateExpectation& expectation)
{
    if (random.nextBool())
        return state;
    // The bypass travels in the trailer and not in the XML, so it is expected only on this path.
    // The expectation is changed in place and must be copied into the case after this call.
    const bool bypassed = random.nextBool();
    expectation.sets (bypassIndex, bypassed ? 1.0f : 0.0f);
    return withTrailer (state, bypassTree (bypassed));
}

juce::MemoryBlock randomBytes (juce::Random& random, int maxLength)
{
    // The length runs from 0 to maxLength inclusive, so an empty block is possible.
    juce::MemoryBlock bytes (static_cast<size_t> (random.nextInt (maxLength + 1)));
    random.fillBitsRandomly (bytes.getData(), bytes.getSize());
    return bytes;
}

// Offset just behind the XML text: four bytes of magic, four of length, then the text. With a text
// of 100 bytes this is 108, where the terminating zero byte stands.
size_t textEnd (const SoundState& base)
{
    return 8 + claimedTextLength (base.blob);
}

FuzzCase randomBytesCase (juce::Random& random)
{
    juce::MemoryBlock blob = randomBytes (random, 600);
    // Pure noise would mostly fail at the magic. Half of the blobs long enough for a header get a
    // true one, and half of those also a length below the blob's size, so that the noise gets
    // further in.
    if (random.nextBool() && blob.getSize() >= 8)
    {
        std::memcpy (blob.getData(), "VC2!", 4);
        if (random.nextBool())
        {
            const auto length =
                static_cast<std::uint32_t> (random.nextInt (static_cast<int> (blob.getSize())));
            std::memcpy (static_cast<char*> (blob.getData()) + 4, &length, 4);
        }
    }
    return {"random bytes", blob, StateExpectation::unknown()};
}

FuzzCase byteFlipCase (juce::Random& random, const SoundState& base)
{
    juce::MemoryBlock blob (base.blob);
    const int flips = 1 + random.nextInt (3);
    const bool inTrailerOnly = random.nextBool();
    const size_t first = inTrailerOnly ? textEnd (base) : 0;
    bool textIntact = true;
    for (int f = 0; f < flips; ++f)
    {
        // Needs at least one byte behind the text, since nextInt wants a positive bound; the
        // terminating zero byte is enough.
        const size_t at =
            first + static_cast<size_t> (random.nextInt (static_cast<int> (blob.getSize() - first)));
        // The mask is 1 to 255 and not 0, so each flip changes its byte. A second flip on the same
        // byte may undo the first; the text then still counts as damaged, which only loosens the
        // expectation.
        blob[at] = static_cast<char> (blob[at] ^ (1 + random.nextInt (255)));
        textIntact = textIntact && at >= textEnd (base);
    }
    if (!textIntact)
        return {"byte flips", blob, StateExpectation::unknown()};
    // The text is whole: the main state loads; the trailer may still give a bypass, or none.
    auto expectation = StateExpectation::accepted().setsAll (base.values, false);
    // A damaged trailer can be ignored or still be read, so both bypass values are listed and the
    // outcome is left open.
    expectation.parameters[bypassIndex] = {true, {0.0f, 1.0f}};
    expectation.outcome = StateOutcome::refusedOrAccepted;
    return {"byte flips behind the text", blob, expectation};
}

FuzzCase acceptedXmlCase (juce::Random& random, bool duplicates)
{
    auto expectation = StateExpectation::accepted();
    const std::string xml = parameterDocument (random, expectation, duplicates);
    juce::MemoryBlock blob = maybeWithBypass (random, blockOf (xml), expectation);
    return {duplicates ? "duplicated IDs" : "XML to accept", blob, expectation};
}

FuzzCase nonNumberCase (juce::Random& random)
{
    static const char* const texts[] = {"nan", "NaN", "-nan", "inf",  "-inf",  "1e999", "-1e999", "Infinity",
                                        "abc", "",    "--1",  "0x10", " 0.5 ", "1,5",   "true"};
    auto expectation = StateExpectation::accepted();
    std::string xml = declaration + "<PARAMETERS>";
    for (int i = 0; i < numHostParameters - 1; ++i)
    {
        // Parameters left out here are not named in the expectation, just like those given a
        // non-finite number below.
        if (random.nextBool())
            continue;
        const std::string value = texts[random.nextInt (static_cast<int> (std::size (texts)))];
        // As JUCE's tree reads the text: a non-finite number keeps the parameter as it was,
        // anything that reads as a finite number (words read as 0) sets it.
        const double read = juce::String (value).getDoubleValue();
        // The text is read with JUCE's own conversion instead of a table of results. For example
        // "abc" reads as 0, which gives the output (0 + 18) / 36 = 0.5.
        if (std::isfinite (read))
            expectation.sets (i, normalisedOf (i, read));
        xml += "<PARAM id=\"" + std::string (hostParameters[i].id) + "\" value=\"" + value + "\"/>";
    }
    return {"non-numbers", blockOf (xml + "</PARAMETERS>"), expectation};
}

FuzzCase refusedXmlCase (juce::Random& random)
{
    // Filled only because parameterDocument needs somewhere to record; the whole document has to
    // be refused, so it is dropped.
    auto named = StateExpectation::accepted();
    std::string xml = parameterDocument (random, named, false);
    // The last "</" is the root's closing tag, as earlier ones may belong to PARAM elements.
    // Inserting before it puts the bad text inside the root.
    const size_t close = xml.rfind ("</");
    // Mixes markup that is not well formed, bytes that are not valid UTF-8 and a processing
    // instruction. XML allows the last, but the plug-in is expected to refuse it too.
    const std::string bad[] = {
        "<PARAM id=\"mix\" value=\"0\" value=\"1\"/>",
        "<PARAM id=\"mix\" id=\"fet\" value=\"1\"/>",
        "<PARAM id=\"mix\" value=\"\xff\"/>",
        "<PARAM id=\"mix\" value=\"\xc0\xaf\"/>",
        "<PARAM id=\"mix\" value=\"\xed\xa0\x80\"/>",
        "<PARAM id=\"mix\" value=\"\xf4\x90\x80\x80\"/>",
        "<PARAM id=\"mix\" value=\"\x80\"/>",
        "<PARAM id=\"mix\" value=\"&nope;\"/>",
        "<PARAM id=\"mix\" value=0.5/>",
        "<PARAM id=\"mix\" value=\"0.5\">",
        "</PARAM>",
        "<![CDATA[ unclosed",
        "<!-- unclosed",
        "<PARAM id=\"mix\" value=\"a<b\"/>",
        "<a><b></a></b>",
        "&",
        "<?vela keep?> text",
    };
    const std::string& inserted = bad[random.nextInt (static_cast<int> (std::size (bad)))];
    // One time in four the fault comes after the root instead: a second root element, or the start
    // of a UTF-8 sequence that is cut short.
    if (random.nextInt (4) == 0)
        xml += random.nextBool() ? "<second/>" : "\xe2\x82";
    else
        xml.insert (close, inserted);
    return {"XML to refuse", blockOf (xml), StateExpectation::refused()};
}

FuzzCase deepNestingCase (juce::Random& random)
{
    // The documents are well formed, yet even ten levels below the root must be refused. The
    // largest depth would strain the stack of a parser that recurses once per level.
    static constexpr int depths[] = {10, 64, 1000, 30000};
    const int depth = depths[random.nextInt (4)];
    std::string xml = declaration + "<PARAMETERS><PARAM id=\"mix\" value=\"0.25\"/>";
    for (int level = 0; level < depth; ++level)
        xml += "<a>";
    for (int level = 0; level < depth; ++level)
        xml += "</a>";
    return {"deep nesting", blockOf (xml + "</PARAMETERS>"), StateExpectation::refused()};
}

FuzzCase manyChildrenCase (juce::Random& random)
{
    static constexpr int counts[] = {500, 2000, 8000, 20000};
    const int count = counts[random.nextInt (4)];
    std::string xml = declaration + "<PARAMETERS><PARAM id=\"mix\" value=\"0.25\"/>";
    // The two children are 4 and 15 bytes long, about 9.5 on average, so 500 of them take some
    // 4750 bytes and 20000 some 190000.
    for (int child = 0; child < count; ++child)
        xml += random.nextBool() ? "<x/>" : "<PARAM id=\"x\"/>";
    // Index 7 is the parameter "mix", set to 0.25 at the top of the document; the children that
    // follow must not change it.
    auto expectation = StateExpectation::accepted().sets (7, 0.25f);
    expectation.outcome = StateOutcome::refusedOrAccepted; // accepted within the size bound
    return {"thousands of children", blockOf (xml + "</PARAMETERS>"), expectation};
}

FuzzCase documentTypeCase (juce::Random& random)
{
    std::string doctype = "<!DOCTYPE PARAMETERS [<!ENTITY v \"0.25\">";
    if (random.nextBool())
    {
        doctype += "<!ENTITY a \"aaaaaaaaaa\">";
        std::string previous = "a";
        // Each entity refers ten times to the one before. a is 10 characters, b 100, c 1000, and k
        // would expand to 100 billion, though the document itself stays small. With no outcome
        // fixed for this family, the trial still shows whether loading it ends in time.
        for (char name = 'b'; name <= 'k'; ++name)
        {
            doctype += std::string ("<!ENTITY ") + name + " \"";
            for (int i = 0; i < 10; ++i)
                doctype += "&" + previous + ";";
            doctype += "\">";
            previous = std::string (1, name);
        }
        doctype += "]><PARAMETERS><PARAM id=\"mix\" value=\"&k;\"/></PARAMETERS>";
    }
    else
        doctype += "]><PARAMETERS><PARAM id=\"mix\" value=\"&v;\"/></PARAMETERS>";
    return {"document types", blockOf (declaration + doctype), StateExpectation::unknown()};
}

FuzzCase lengthFieldCase (juce::Random& random, const SoundState& base)
{
    // Takes the sound state apart, so that the text can be framed again with a wrong length and
    // the original trailer put back behind it unchanged.
    const juce::MemoryBlock main = withoutTrailer (base.blob);
    const std::uint32_t length = claimedTextLength (main);
    const juce::MemoryBlock text (static_cast<const char*> (main.getData()) + 8, length);
    const bool trailer = random.nextBool();
    const auto finish = [&] (const juce::MemoryBlock& state)
    {
        return trailer
                   ? concatenated (state, juce::MemoryBlock (static_cast<const char*> (base.blob.getData()) +
                                                                 main.getSize(),
                                                             base.blob.getSize() - main.getSize()))
                   : state;
    };
    // The bypass is expected only when the trailer goes back on, hence the same flag here.
    const auto accepted = StateExpectation::accepted().setsAll (base.values, trailer);
    // The wrapper reads its trailer whatever the plug-in makes of the rest.
    const auto refused = trailer ? StateExpectation::accepted().sets (bypassIndex, base.values[bypassIndex])
                                 : StateExpectation::refused();

    switch (random.nextInt (5))
    {
        case 0: // longer than the bytes there: cut to them, the text ends at its zero byte
        {
            static constexpr std::uint32_t longer[] = {1, 7, 0x1000, 0x7fffffff};
            // Added in 64 bits and capped at the largest positive signed 32-bit number, so the sum
            // cannot wrap to a small or negative length: 100 + 0x7fffffff is cut to 0x7fffffff.
            // One time in four the terminating zero is missing; a trailer put behind then supplies
            // one with its zero word.
            const auto claimed = static_cast<std::uint32_t> (
                std::min<std::uint64_t> (0x7fffffff, std::uint64_t (length) + longer[random.nextInt (4)]));
            return {"length fields", finish (xmlBlockClaiming (text, claimed, random.nextInt (4) != 0)),
                    accepted};
        }
        case 1: // negative
        {
            // These have the top bit set, so they are negative when read as a signed 32-bit
            // number.
            static constexpr std::uint32_t negative[] = {0x80000000u, 0xffffffffu, 0xfffffff0u};
            return {"length fields", finish (xmlBlockClaiming (text, negative[random.nextInt (3)], true)),
                    refused};
        }
        case 2: // shorter: the text is cut inside
            return {"length fields",
                    finish (xmlBlockClaiming (
                        text, static_cast<std::uint32_t> (random.nextInt (static_cast<int> (length))), true)),
                    refused};
        case 3: // the header alone, or less
        {
            // Keeps 0 to 8 bytes of the header and skips finish, so there is no trailer and plain
            // refusal is expected. With all 8 bytes the length field is intact but no text follows
            // it.
            juce::MemoryBlock header (main.getData(), static_cast<size_t> (random.nextInt (9)));
            return {"length fields", header, StateExpectation::refused()};
        }
        default: // another magic
        {
            juce::MemoryBlock other (main);
            // The mask is not zero, so one of the four magic bytes surely changes.
            other[static_cast<size_t> (random.nextInt (4))] ^= static_cast<char> (1 + random.nextInt (255));
            return {"length fields", finish (other), refused};
        }
    }
}

FuzzCase trailerCase (juce::Random& random, const SoundState& base)
{
    const juce::MemoryBlock main = withoutTrailer (base.blob);
    // The starting point for these cases: the XML in front is whole, so its values are expected,
    // but no bypass is. Branches where the trailer may or must count adjust this copy.
    auto ignored = StateExpectation::accepted().setsAll (base.values, false);
    const bool bypassed = random.nextBool();
    switch (random.nextInt (8))
    {
        case 0:
            return {"trailers", withTrailer (main, treeNestedDeep (1 + random.nextInt (60000))), ignored};
        case 1:
            // nextInt without a bound covers all 32 bits, so about half of the counts are above
            // 0x7fffffff once unsigned. The same goes for the next two cases.
            return {
                "trailers",
                withTrailer (main, treeClaimingProperties (static_cast<std::uint32_t> (random.nextInt()))),
                ignored};
        case 2:
            return {"trailers",
                    withTrailer (main, treeWithArrayClaiming (static_cast<std::uint32_t> (random.nextInt()))),
                    ignored};
        case 3:
            return {"trailers",
                    withTrailer (main, treeClaimingChildren (static_cast<std::uint32_t> (random.nextInt()))),
                    ignored};
        case 4: // a size field off by a little or by a lot
        {
            static constexpr std::int64_t offsets[] = {-2, -1, 1, 2, 1000, std::int64_t (1) << 40};
            const juce::MemoryBlock tree = bypassTree (bypassed);
            // The sum is signed so that the negative offsets work; the last offset claims about a
            // terabyte more than is there. The tree itself is sound, unlike in the two cases
            // below.
            const auto claimed = static_cast<std::uint64_t> (static_cast<std::int64_t> (tree.getSize()) +
                                                             offsets[random.nextInt (6)]);
            ignored.outcome = StateOutcome::refusedOrAccepted;
            return {"trailers", withTrailerClaiming (main, tree, claimed), ignored};
        }
        case 5: // random bytes as the tree
            ignored.parameters[bypassIndex] = {true, {0.0f, 1.0f}};
            return {"trailers", withTrailer (main, randomBytes (random, 64)), ignored};
        case 6: // the tree the wrapper writes, cut or with a byte more
        {
            juce::MemoryBlock tree = bypassTree (bypassed);
            // Cuts the tree to anything from 0 bytes to one less than its length. withTrailer is
            // given the changed tree and no separate size, so the damage lies in the tree and not
            // in the size field.
            if (random.nextBool())
                tree.setSize (static_cast<size_t> (random.nextInt (static_cast<int> (tree.getSize()))));
            else
                tree.append ("\0", 1);
            return {"trailers", withTrailer (main, tree), ignored};
        }
        // A trailer that is sound in every part, so its bypass must be taken over along with the
        // values of the XML.
        default:
            return {"trailers", withTrailer (main, bypassTree (bypassed)),
                    ignored.sets (bypassIndex, bypassed ? 1.0f : 0.0f)};
    }
}
} // namespace

FuzzCase truncatedState (const SoundState& base, size_t length)
{
    const juce::MemoryBlock blob (base.blob.getData(), std::min (length, base.blob.getSize()));
    // For a text of 100 bytes, a cut to 107 bytes must be refused and one to 108 accepted: the
    // terminating zero byte may be missing, but no byte of the text.
    if (blob.getSize() < textEnd (base))
        return {"truncations", blob, StateExpectation::refused()};
    // The text is whole: the main state loads; only the whole blob still has its trailer.
    const bool whole = blob.getSize() == base.blob.getSize();
    return {"truncations", blob, StateExpectation::accepted().setsAll (base.values, whole)};
}

FuzzCase randomFuzzCase (juce::Random& random, const SoundState& base)
{
    // Thirteen equal draws: byte flips and XML to accept hold two each and so come up twice as
    // often, while deep nesting and many children share one.
    switch (random.nextInt (13))
    {
        case 0:
            return randomBytesCase (random);
        case 1:
            // The bound is one more than the size, so the whole blob can come up too, which the
            // systematic cuts in runStateFuzz leave out.
            return truncatedState (
                base, static_cast<size_t> (random.nextInt (static_cast<int> (base.blob.getSize()) + 1)));
        case 2:
        case 3:
            return byteFlipCase (random, base);
        case 4:
        case 5:
            return acceptedXmlCase (random, false);
        case 6:
            return acceptedXmlCase (random, true);
        case 7:
            return nonNumberCase (random);
        case 8:
            return refusedXmlCase (random);
        case 9:
            return random.nextBool() ? deepNestingCase (random) : manyChildrenCase (random);
        case 10:
            return documentTypeCase (random);
        case 11:
            return lengthFieldCase (random, base);
        default:
            return trailerCase (random, base);
    }
}
