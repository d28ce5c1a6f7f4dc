#include "processor/SavedStateGate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace
{
constexpr std::uint32_t xmlMagic = 0x21324356; // "VC2!", as juce::AudioProcessor::copyXmlToBinary writes

// The bytes that getXmlFromBinary hands to JUCE's parser: the length is cut to the bytes
// present, and the string JUCE makes of them ends at the first zero byte.
std::optional<std::string_view> findXmlText (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != xmlMagic)
        return std::nullopt;

    const auto length =
        static_cast<std::int32_t> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    if (length <= 0)
        return std::nullopt;

    const char* text = static_cast<const char*> (data) + 8;
    const auto present = static_cast<std::size_t> (std::min (length, sizeInBytes - 8));
    // A text longer than the bound is refused anyway: look no further than one byte past it.
    const std::size_t searched = std::min (present, SavedStateGate::maxTextBytes + 1);
    const auto* zero = static_cast<const char*> (std::memchr (text, 0, searched));
    const std::size_t size = zero != nullptr ? static_cast<std::size_t> (zero - text) : searched;
    if (size == 0 || size > SavedStateGate::maxTextBytes)
        return std::nullopt;
    return std::string_view (text, size);
}

struct SeenElement
{
    int depth;
    juce::String name;
    std::vector<std::pair<juce::String, juce::String>> attributes;
};

// One expat pass over the text: refuses what JUCE should not parse, and keeps the elements in
// document order so that JUCE's result can be held against them.
class ExpatCheck
{
public:
    // Null when refused.
    static std::optional<std::vector<SeenElement>> run (std::string_view text)
    {
        // The encoding named here overrides the document's declaration, as JUCE reads every
        // state as UTF-8 whatever it declares.
        const std::unique_ptr<XML_ParserStruct, decltype (&XML_ParserFree)> parser (
            XML_ParserCreate ("UTF-8"), &XML_ParserFree);
        if (parser == nullptr)
            return std::nullopt;

        ExpatCheck check (parser.get());
        XML_SetUserData (parser.get(), &check);
        XML_SetElementHandler (parser.get(), &ExpatCheck::startElement, &ExpatCheck::endElement);
        XML_SetStartDoctypeDeclHandler (parser.get(), &ExpatCheck::startDoctype);
        XML_SetProcessingInstructionHandler (parser.get(), &ExpatCheck::processingInstruction);

        const bool wellFormed =
            XML_Parse (parser.get(), text.data(), static_cast<int> (text.size()), XML_TRUE) == XML_STATUS_OK;
        if (!wellFormed || check.refused)
            return std::nullopt;
        return std::move (check.elements);
    }

private:
    explicit ExpatCheck (XML_Parser p) : parser (p) {}

    void refuse()
    {
        refused = true;
        XML_StopParser (parser, XML_FALSE);
    }

    // Our saves never write a document type. JUCE reads one with its own entity expansion,
    // unlike any XML parser; without one, expat refuses every entity but the five predefined.
    static void XMLCALL startDoctype (void* user, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<ExpatCheck*> (user)->refuse();
    }

    // Nor any processing instruction: JUCE's parser loops for ever on one followed by text
    // inside an element.
    static void XMLCALL processingInstruction (void* user, const XML_Char*, const XML_Char*)
    {
        static_cast<ExpatCheck*> (user)->refuse();
    }

    static void XMLCALL startElement (void* user, const XML_Char* name, const XML_Char** attributes)
    {
        auto& check = *static_cast<ExpatCheck*> (user);
        if (++check.depth > SavedStateGate::maxDepth)
        {
            check.refuse();
            return;
        }

        SeenElement seen{check.depth, juce::String::fromUTF8 (name), {}};
        for (const XML_Char** a = attributes; *a != nullptr; a += 2)
        {
            if (seen.attributes.size() ==
                    static_cast<std::size_t> (SavedStateGate::maxAttributesPerElement) ||
                givesATakenName (seen, a[0]))
            {
                check.refuse();
                return;
            }
            seen.attributes.emplace_back (juce::String::fromUTF8 (a[0]), juce::String::fromUTF8 (a[1]));
        }
        check.elements.push_back (std::move (seen));
    }

    static void XMLCALL endElement (void* user, const XML_Char*) { --static_cast<ExpatCheck*> (user)->depth; }

    // JUCE's tree stores an attribute "base64:x" as the property "x": next to an attribute "x",
    // that makes two properties of one name, which read one way and save another.
    static bool givesATakenName (const SeenElement& element, std::string_view name)
    {
        const auto propertyName = [] (std::string_view n)
        { return n.substr (n.rfind ("base64:", 0) == 0 ? 7 : 0); };
        const std::string_view wanted = propertyName (name);
        return std::any_of (element.attributes.begin(), element.attributes.end(),
                            [&] (const auto& attribute)
                            {
                                const std::string_view taken = attribute.first.toRawUTF8();
                                return propertyName (taken) == wanted;
                            });
    }

    XML_Parser parser;
    std::vector<SeenElement> elements;
    int depth = 0;
    bool refused = false;
};

// JUCE's parser reads some well-formed text its own way (it keeps line breaks in attribute
// values, cuts long character references short): what it built must be what expat saw. Text
// content is not compared, as the parameter tree keeps none.
bool sameElements (const juce::XmlElement& element, int depth, const std::vector<SeenElement>& seen,
                   std::size_t& next)
{
    if (next == seen.size())
        return false;
    const SeenElement& expected = seen[next++];
    if (expected.depth != depth || expected.name != element.getTagName() ||
        static_cast<std::size_t> (element.getNumAttributes()) != expected.attributes.size())
        return false;

    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto& [name, value] = expected.attributes[static_cast<std::size_t> (i)];
        if (element.getAttributeName (i) != name || element.getAttributeValue (i) != value)
            return false;
    }

    for (const auto* child : element.getChildIterator())
        if (!child->isTextElement() && !sameElements (*child, depth + 1, seen, next))
            return false;
    return true;
}
} // namespace

namespace SavedStateGate
{
std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes)
{
    const std::optional<std::string_view> text = findXmlText (data, sizeInBytes);
    if (!text)
        return nullptr;

    const std::optional<std::vector<SeenElement>> seen = ExpatCheck::run (*text);
    if (!seen)
        return nullptr;

    std::unique_ptr<juce::XmlElement> xml = juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
    std::size_t next = 0;
    if (xml == nullptr || !sameElements (*xml, 1, *seen, next) || next != seen->size())
        return nullptr;
    return xml;
}
} // namespace SavedStateGate
