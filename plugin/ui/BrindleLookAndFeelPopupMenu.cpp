/*
 * Measures and paints popup menu items and the menu's background. getIdealPopupMenuItemSize and
 * drawPopupMenuItem use the same font, so the measured width matches the text as drawn; the
 * padding added to it has to cover the margins that the drawing code takes off.
 */
#include "ui/BrindleLookAndFeel.h"

#include <cmath>

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace BrindleUI
{
namespace
{
constexpr float popupItemFontHeight = 17.0f;
constexpr int defaultPopupItemHeight = 24;
constexpr int popupTextPadding = 80;
} // namespace

void BrindleLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                    int standardMenuItemHeight, int& idealWidth,
                                                    int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = 10;
        return;
    }

    // A standard height of zero or less counts as not given.
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : defaultPopupItemHeight;

    const auto font = withDefaultMetrics (*this, popupItemFontHeight);
    // Rounded up so that a fraction of a pixel does not squeeze the text. A text 100 px wide asks
    // for 180, of which drawPopupMenuItem leaves it 134 after taking off 20 and 26.
    idealWidth = (int)std::ceil (stringWidth (font, text)) + popupTextPadding;
}

void BrindleLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (Palette::background);
    g.setColour (juce::Colour (0x33ffffffu));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float)width, (float)height), 1.0f);
}

void BrindleLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                            bool isSeparator, bool isActive, bool isHighlighted, bool,
                                            bool hasSubMenu, const juce::String& text,
                                            const juce::String& shortcutKeyText, const juce::Drawable*,
                                            const juce::Colour* textColour)
{
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();
    const auto cy = (float)(y + h / 2);

    if (isSeparator)
    {
        g.setColour (juce::Colour (0x2effffffu));
        g.drawLine ((float)x, cy, (float)(x + w), cy, 1.0f);
        return;
    }

    if (isHighlighted)
    {
        // The cast selects the overload that takes alpha from 0 to 255; the float overload expects
        // 0 to 1.
        g.setColour (Palette::accent.withAlpha ((juce::uint8)0x1f));
        g.fillRect (area);
    }

    g.setFont (withDefaultMetrics (*this, popupItemFontHeight));

    auto colour = textColour != nullptr ? *textColour : juce::Colour (0xb2ffffffu);
    // Replaces the alpha instead of scaling it, so a caller's own colour is dimmed to the same
    // level as the default one.
    if (!isActive)
        colour = colour.withAlpha ((juce::uint8)0x59);
    g.setColour (colour);

    // The lower limits keep a very narrow item from producing a rectangle of negative size.
    const juce::Rectangle<int> r (x + 10, y, juce::jmax (w - 20, 0), juce::jmax (h, 0));

    // The 26 px are held back whether or not there is a submenu, which keeps the text clear of the
    // arrow.
    g.drawFittedText (text, r.withTrimmedRight (juce::jmin (26, r.getWidth())),
                      juce::Justification::centredLeft, 1, 0.0f);

    if (shortcutKeyText.isNotEmpty())
    {
        const auto shortcutWidth = juce::jmin (90, r.getWidth());
        g.drawFittedText (shortcutKeyText, r.withTrimmedLeft (r.getWidth() - shortcutWidth),
                          juce::Justification::centredRight, 1, 0.0f);
    }

    // The arrow is filled with the text colour set above, so it dims along with an inactive item.
    if (hasSubMenu)
    {
        const auto right = (float)(x + w);
        juce::Path arrow;
        arrow.addTriangle (right - 15.0f, cy - 4.0f, right - 15.0f, cy + 4.0f, right - 9.0f, cy);
        g.fillPath (arrow);
    }
}
} // namespace BrindleUI
