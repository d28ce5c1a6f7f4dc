/*
 * Pins the editor's fixed geometry to literal pixel values: its size, the order and bounds of its
 * children, and the rectangles its background is laid out in. The last test covers the link
 * between layout and painting, where a layout pass drops the cached background and the next paint
 * builds it again. A deliberate layout change therefore means updating the numbers here.
 */
#include <gtest/gtest.h>

#include "EditorTestSupport.h"

using EditorTestSupport::EditorFixture;

using EditorLayout = EditorFixture;

TEST_F (EditorLayout, FixedSizeAndNotResizable)
{
    EXPECT_EQ (editor->getWidth(), 920);
    EXPECT_EQ (editor->getHeight(), 420);
    EXPECT_FALSE (editor->isResizable());
}

TEST_F (EditorLayout, TwelveChildrenInTheirPlaces)
{
    struct Expected
    {
        const char* id;
        juce::Rectangle<int> bounds;
    };

    // Back to front, in the order the editor adds them.
    const Expected children[] = {
        {"cleanKnob", {33, 154, 126, 148}},       {"cleanMeter", {176, 108, 36, 270}},
        {"cleanActiveButton", {55, 371, 82, 22}}, {"optoKnob", {259, 154, 126, 148}},
        {"optoMeter", {402, 108, 36, 270}},       {"optoActiveButton", {281, 371, 82, 22}},
        {"fetKnob", {485, 154, 126, 148}},        {"fetMeter", {628, 108, 36, 270}},
        {"fetActiveButton", {507, 371, 82, 22}},  {"inputKnob", {703, 275, 90, 108}},
        {"mixKnob", {743, 85, 112, 130}},         {"outputKnob", {806, 275, 90, 108}},
    };

    // This has to stop the test on a wrong count, since getChildComponent returns null past the
    // end and the loop dereferences it.
    ASSERT_EQ (editor->getNumChildComponents(), 12);
    for (int i = 0; i < 12; ++i)
    {
        const auto* c = editor->getChildComponent (i);
        SCOPED_TRACE (children[i].id);
        EXPECT_EQ (c->getComponentID(), children[i].id);
        EXPECT_EQ (c->getBounds(), children[i].bounds);
        EXPECT_TRUE (c->isVisible());
    }

    EXPECT_NE (dynamic_cast<juce::Slider*> (editor->getChildComponent (0)), nullptr);
    EXPECT_NE (dynamic_cast<VelaDynGrMeter*> (editor->getChildComponent (1)), nullptr);
    EXPECT_NE (dynamic_cast<juce::TextButton*> (editor->getChildComponent (2)), nullptr);

    // The meter height gives the meter's own layout 35 segments.
    EXPECT_EQ (child<VelaDynGrMeter> ("optoMeter").getSegments().size(), 35u);
}

TEST_F (EditorLayout, LayoutRectangles)
{
    EXPECT_EQ (editor->getHeaderBounds(), juce::Rectangle<int> (0, 0, 920, 44));
    // The panels repeat every 226 px, 214 of width and a gap of 12, and the master panel continues
    // the row at 466 + 226 = 692. Its halves sit 1 px inside it: the upper ends at 55 + 175 = 230,
    // the lower starts 4 px further down and ends at 409, one short of the panel's 410.
    const juce::Rectangle<int> panels[] = {{14, 54, 214, 356}, {240, 54, 214, 356}, {466, 54, 214, 356}};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (editor->getStagePanelBounds()[i], panels[i]) << i;
    EXPECT_EQ (editor->getMasterPanelBounds(), juce::Rectangle<int> (692, 54, 214, 356));
    EXPECT_EQ (editor->getMasterUpperBounds(), juce::Rectangle<int> (693, 55, 212, 175));
    EXPECT_EQ (editor->getMasterLowerBounds(), juce::Rectangle<int> (693, 234, 212, 175));
}

TEST_F (EditorLayout, LayoutDropsTheCachedBackground)
{
    auto image = render();
    auto* lookAndFeel = editor->getEditorLookAndFeel();
    ASSERT_NE (lookAndFeel, nullptr);
    ASSERT_TRUE (lookAndFeel->getBackgroundCache().isValid());
    const auto* cached = lookAndFeel->getBackgroundCache().getPixelData();

    render();
    EXPECT_EQ (lookAndFeel->getBackgroundCache().getPixelData(), cached)
        << "later paints reuse the background";

    editor->resized();
    // The size is unchanged, so it is the layout call itself that empties the cache. From here on
    // the old pointer is stale, and a new image could reuse its address, so the final check asks
    // only for validity.
    EXPECT_FALSE (lookAndFeel->getBackgroundCache().isValid());
    EXPECT_EQ (child ("cleanKnob").getBounds(), juce::Rectangle<int> (33, 154, 126, 148))
        << "same places again";

    render();
    EXPECT_TRUE (lookAndFeel->getBackgroundCache().isValid());
}
