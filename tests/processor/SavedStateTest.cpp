/*
 * Checks the saved state from both sides: the bytes that a save produces, and what a restore does
 * with complete, damaged and partial blocks. Values go from setAll through save into a block and
 * from there into the same or another processor, where the raw values are compared. Damaged blocks
 * must leave the parameters alone, while a readable tree changes what it names, and the next save
 * holds all the parameters again.
 */
#include "SavedStateTestSupport.h"

using namespace processor_test;

TEST (SavedState, IsSingleLineXmlInTheBinaryWrapper)
{
    BrindleVelaDynAudioProcessor processor;
    setAll (processor, valuesA);

    juce::MemoryBlock block;
    block.setSize (4096, true); // whatever the host's block held is replaced
    processor.getStateInformation (block);

    // Eight header bytes and one closing zero make 9, so a block with any text is longer. This is
    // an ASSERT because the reads below need those bytes to exist.
    ASSERT_GT (block.getSize(), 9u);
    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    EXPECT_EQ (std::memcmp (bytes, "\x56\x43\x32\x21", 4), 0);
    // The length counts the text alone, without header and closing zero: a block of 109 bytes
    // states 100.
    EXPECT_EQ (lengthField (block), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const std::string text = xmlText (block);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ (text.rfind (declaration + " <PARAMETERS>", 0), 0u) << text;
    EXPECT_EQ (text.find_first_of ("\r\n"), std::string::npos);
    EXPECT_EQ (text.find ('\0'), std::string::npos);

    // One PARAM per parameter, each value in the parameter's own units.
    const auto xml = juce::parseXML (juce::String (text));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumAttributes(), 0);
    EXPECT_EQ (xml->getNumChildElements(), 9);
    for (const auto& [id, value] : valuesA)
    {
        // Looked up by id, so the order of the PARAMs in the text does not matter.
        const auto* param = xml->getChildByAttribute ("id", id);
        ASSERT_NE (param, nullptr) << id;
        EXPECT_EQ (param->getTagName(), "PARAM");
        EXPECT_EQ (param->getNumChildElements(), 0);
        // The value was converted to 0..1 and back when it was set, so a small rounding difference
        // is allowed.
        EXPECT_NEAR (param->getDoubleAttribute ("value"), value, 1.0e-6) << id;
    }
}

TEST (SavedState, RestoresEveryValueHereAndInASecondInstance)
{
    BrindleVelaDynAudioProcessor first;
    setAll (first, valuesA);
    const juce::MemoryBlock block = save (first);
    const std::vector<float> saved = allRawValues (first);
    // The tolerance covers only the setting of valuesA; the restores below must match `saved`
    // exactly.
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_NEAR (saved[i], inIdOrder (valuesA)[i], 1.0e-6);

    // Moves the values away from the saved ones first, or a restore that did nothing would pass
    // the check below.
    setAll (first, valuesB);
    restore (first, block);
    EXPECT_EQ (allRawValues (first), saved);

    BrindleVelaDynAudioProcessor second;
    restore (second, block);
    EXPECT_EQ (allRawValues (second), saved);
    EXPECT_EQ (second.makeParameterSnapshot().mix, first.makeParameterSnapshot().mix);

    // A save does not change anything, and saving again gives the same bytes.
    EXPECT_EQ (save (second), block);
}

TEST (SavedState, UnreadableBlocksChangeNothing)
{
    BrindleVelaDynAudioProcessor source;
    setAll (source, valuesA);
    const juce::MemoryBlock valid = save (source);
    const std::string validText = xmlText (valid);

    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
    };
    // The wrong magic differs from the real 0x21324356 in its lowest byte only. Lengths of 0 and
    // -1 are refused although the whole text follows, unlike a length that is too large. The last
    // cases have a good wrapper but text without a complete root element.
    const Case cases[] = {
        {"empty", juce::MemoryBlock()},
        {"only the 8 header bytes", juce::MemoryBlock (valid.getData(), 8)},
        {"wrong magic", frame (validText, -2, 0x21324357)},
        {"length 0", frame (validText, 0)},
        {"negative length", frame (validText, -1)},
        {"text that is not XML", frame ("this is not a saved state")},
        {"XML cut short", frame (validText.substr (0, validText.size() / 2))},
        {"declaration only", frame (declaration)},
        {"unclosed root", frame (declaration + " <PARAMETERS><PARAM id=\"mix\" value=\"0.2\"/>")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        expectRefused (c.block);
    }
}

TEST (SavedState, LengthBeyondTheDataIsReadToTheEnd)
{
    BrindleVelaDynAudioProcessor source;
    setAll (source, valuesA);
    const std::string text = xmlText (save (source));

    BrindleVelaDynAudioProcessor processor;
    setAll (processor, valuesB);
    // The largest positive 32-bit length, far past the data. Adding even the 8 header bytes to it
    // would overflow a signed 32-bit sum, so the bounds check has to cope with that as well.
    restore (processor, frame (text, 0x7fffffff));
    EXPECT_EQ (allRawValues (processor), allRawValues (source));
}

// Parsed blocks that name only some parameters, name none, or use another root.
TEST (SavedState, ChangesOnlyWhatTheStoredTreeNames)
{
    struct Case
    {
        const char* what;
        std::string xml;
        std::map<std::string, float> expected; // parameters that change, in their own units
        std::string expectedRoot;
        std::string kept; // text that the next save still carries
    };
    // A PARAM without a value puts mix at its default of 1.0 instead of leaving the one from
    // valuesB. The unknown id changes no parameter but stays in the tree for the next save, and a
    // root named SETTINGS is both accepted and kept.
    const Case cases[] = {
        {"one parameter",
         paramsXml ("PARAMETERS", "<PARAM id=\"mix\" value=\"0.2\"/>"),
         {{"mix", 0.2f}},
         "PARAMETERS",
         ""},
        {"PARAM without value takes the default",
         paramsXml ("PARAMETERS", "<PARAM id=\"mix\"/><PARAM id=\"input\" value=\"-6\"/>"),
         {{"mix", 1.0f}, {"input", -6.0f}},
         "PARAMETERS",
         ""},
        {"unknown id",
         paramsXml ("PARAMETERS", "<PARAM id=\"sidechain\" value=\"0.5\"/>"),
         {},
         "PARAMETERS",
         "id=\"sidechain\""},
        {"another root tag",
         paramsXml ("SETTINGS", "<PARAM id=\"output\" value=\"-12\"/>"),
         {{"output", -12.0f}},
         "SETTINGS",
         ""},
        {"empty root", paramsXml ("PARAMETERS", ""), {}, "PARAMETERS", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        BrindleVelaDynAudioProcessor processor;
        setAll (processor, valuesB);
        const std::vector<float> before = allRawValues (processor);

        restore (processor, frame (c.xml));

        const std::vector<float> after = allRawValues (processor);
        for (std::size_t i = 0; i < allParameterIds().size(); ++i)
        {
            const char* id = allParameterIds()[i];
            const auto changed = c.expected.find (id);
            if (changed == c.expected.end())
            {
                EXPECT_EQ (after[i], before[i]) << id;
            }
            else
            {
                EXPECT_FLOAT_EQ (after[i], changed->second) << id;
            }
        }

        // The next save holds the whole tree again, under the stored root.
        const std::string next = xmlText (save (processor));
        EXPECT_EQ (next.rfind (declaration + " <" + c.expectedRoot + ">", 0), 0u) << next;
        const auto xml = juce::parseXML (juce::String (next));
        // Ends the whole test on null, since the lookups below go through this pointer.
        ASSERT_NE (xml, nullptr);
        // Even after the empty root all nine ids must be there, so a save also writes the
        // parameters that the restored block left out.
        for (const char* id : allParameterIds())
            EXPECT_NE (xml->getChildByAttribute ("id", id), nullptr) << id;
        if (!c.kept.empty())
        {
            EXPECT_NE (next.find (c.kept), std::string::npos) << next;
        }

        // And that save restores into a fresh instance with the same values.
        BrindleVelaDynAudioProcessor fresh;
        // This instance was not set to valuesB, so the values that the block left out can reach it
        // only through the save.
        restore (fresh, save (processor));
        EXPECT_EQ (allRawValues (fresh), after);
    }
}
