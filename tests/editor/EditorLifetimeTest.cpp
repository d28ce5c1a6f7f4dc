/*
 * Covers what outlives an editor and what must not. The first test opens two editors at once and
 * then reopens one repeatedly, comparing look-and-feel addresses to show that the switches' three
 * are shared while each editor has its own for the rest. The second opens and closes the view
 * through the processor, as a host does, with audio processed before and after each close.
 */
#include <gtest/gtest.h>

#include "EditorTestSupport.h"

namespace
{
const juce::LookAndFeel* buttonLookAndFeel (juce::Component& editor, const char* id)
{
    auto* button = editor.findChildWithID (id);
    // Null means there is no such child; an existing component always has a look-and-feel, as JUCE
    // falls back to the parent's or the default one.
    return button != nullptr ? &button->getLookAndFeel() : nullptr;
}
} // namespace

TEST (EditorLifetime, SwitchLookAndFeelsAreMadeOnceAndShared)
{
    auto processor = EditorTestSupport::makeProcessor();
    auto second = EditorTestSupport::makeProcessor();
    ASSERT_NE (processor, nullptr);
    ASSERT_NE (second, nullptr);

    const char* ids[] = {"cleanActiveButton", "optoActiveButton", "fetActiveButton"};
    const juce::LookAndFeel* shared[3]{};

    {
        auto a = EditorTestSupport::makeEditor (*processor);
        auto b = EditorTestSupport::makeEditor (*second);
        ASSERT_NE (a, nullptr);
        ASSERT_NE (b, nullptr);

        EXPECT_NE (a->getEditorLookAndFeel(), b->getEditorLookAndFeel()) << "each editor has its own";
        for (size_t i = 0; i < 3; ++i)
        {
            shared[i] = buttonLookAndFeel (*a, ids[i]);
            EXPECT_EQ (buttonLookAndFeel (*b, ids[i]), shared[i]);
            EXPECT_NE (shared[i], a->getEditorLookAndFeel());
        }
        EXPECT_NE (shared[0], shared[1]);
        EXPECT_NE (shared[1], shared[2]);

        // Both paint, each into its own caches.
        a->createComponentSnapshot (a->getLocalBounds());
        b->createComponentSnapshot (b->getLocalBounds());
        // The six knobs come in three sizes, 126 x 148, 90 x 108 and 112 x 130, which matches the
        // three images expected in each editor's cache.
        EXPECT_EQ (a->getEditorLookAndFeel()->getKnobImageCache().size(), 3u);
        EXPECT_EQ (b->getEditorLookAndFeel()->getKnobImageCache().size(), 3u);
    }

    // Reopening after closing every editor finds the same three.
    for (int round = 0; round < 3; ++round)
    {
        auto again = EditorTestSupport::makeEditor (*processor);
        ASSERT_NE (again, nullptr);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ (buttonLookAndFeel (*again, ids[i]), shared[i]);
        EditorTestSupport::pumpMessages();
    }
}

TEST (EditorLifetime, HostOpensAndClosesTheViewWhileAudioRuns)
{
    auto processor = EditorTestSupport::makeProcessor();
    ASSERT_NE (processor, nullptr);

    for (int round = 0; round < 3; ++round)
    {
        auto* editor = processor->createEditorIfNeeded();
        ASSERT_NE (dynamic_cast<BrindleVelaDynAudioProcessorEditor*> (editor), nullptr);
        EXPECT_EQ (processor->getActiveEditor(), editor);

        EditorTestSupport::driveProcessor (*processor, 4);
        EditorTestSupport::pumpMessages();

        // What JUCE's wrapper does when the host closes the view.
        processor->editorBeingDeleted (editor);
        // The caller owns the editor. The processor has to forget it before it is deleted, or its
        // active editor would dangle and the next createEditorIfNeeded would hand back the dead
        // one.
        delete editor;
        EXPECT_EQ (processor->getActiveEditor(), nullptr);

        // The processor keeps publishing; nothing reads it any more.
        EditorTestSupport::driveProcessor (*processor, 4);
        // Messages still queued are delivered here, after the deletion, so a callback that kept
        // hold of the old editor would run now.
        EditorTestSupport::pumpMessages();
    }
}
