#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

// The fixed texts of the 920 x 420 editor as it should draw them: string, font, the rectangle
// it is drawn in, its justification and colour. The tests draw the same strings themselves
// into scratch images and compare what the editor drew with that.
namespace EditorTexts
{
struct Text
{
    const char* string;
    float fontHeight;
    bool bold;
    juce::Rectangle<int> area;
    juce::Justification justification;
    juce::Colour colour;
};

inline const std::vector<Text>& all()
{
    const auto centred = juce::Justification::centred;
    const auto left = juce::Justification::left;
    static const std::vector<Text> texts = {
        {"BRINDLE", 15.0f, true, {17, 12, 884, 23}, left, juce::Colour (0xe6ffffffu)},
        {"// VELA-DYN", 15.0f, true, {89, 12, 812, 23}, left, juce::Colour (0xffd08b5eu)},
        {"VARI-MU", 10.5f, false, {30, 68, 182, 16}, centred, juce::Colour (0xa369c7aeu)},
        {"OPTO", 10.5f, false, {256, 68, 182, 16}, centred, juce::Colour (0xb2e07a63u)},
        {"FET", 10.5f, false, {482, 68, 182, 16}, centred, juce::Colour (0xa37fa3f2u)},
        {"GR", 10.5f, false, {176, 90, 36, 14}, centred, juce::Colour (0x8cffffffu)},
        {"GR", 10.5f, false, {402, 90, 36, 14}, centred, juce::Colour (0x8cffffffu)},
        {"GR", 10.5f, false, {628, 90, 36, 14}, centred, juce::Colour (0x8cffffffu)},
        {"INPUT", 10.5f, false, {703, 257, 90, 14}, centred, juce::Colour (0x99ffffffu)},
        {"MIX", 10.5f, false, {743, 67, 112, 14}, centred, juce::Colour (0x99ffffffu)},
        {"OUTPUT", 10.5f, false, {806, 257, 90, 14}, centred, juce::Colour (0x99ffffffu)},
        // The stage switches are on after construction: caption in the stage colour.
        {"ACTIVE", 11.0f, false, {55, 371, 82, 22}, centred, juce::Colour (0xeb69c7aeu)},
        {"ACTIVE", 11.0f, false, {281, 371, 82, 22}, centred, juce::Colour (0xebe07a63u)},
        {"ACTIVE", 11.0f, false, {507, 371, 82, 22}, centred, juce::Colour (0xeb7fa3f2u)},
    };
    return texts;
}

// The plug-in's typeface at the given height and style.
inline juce::Font interFont (float height, bool bold)
{
    const auto style = bold ? juce::Font::bold : juce::Font::plain;
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions ("Inter", height, style));
#else
    return juce::Font ("Inter", height, style);
#endif
}

// The text drawn in its colour onto a copy of the given image.
inline juce::Image drawnOnto (const juce::Image& ground, const Text& text)
{
    auto image = ground.createCopy();
    juce::Graphics g (image);
    g.setFont (interFont (text.fontHeight, text.bold));
    g.setColour (text.colour);
    g.drawText (text.string, text.area.toFloat(), text.justification, false);
    return image;
}

// How much of each pixel the text's glyphs cover, 0 to 255, in an image of the given size.
inline juce::Image coverage (const Text& text, int width, int height)
{
    juce::Image ground (juce::Image::ARGB, width, height, true);
    auto opaque = text;
    opaque.colour = juce::Colours::white;
    return drawnOnto (ground, opaque);
}

// The smallest rectangle holding every pixel for which isInk holds, inside area.
template <typename Predicate> juce::Rectangle<int> inkBounds (juce::Rectangle<int> area, Predicate isInk)
{
    int left = area.getRight(), right = area.getX(), top = area.getBottom(), bottom = area.getY();
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (isInk (x, y))
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x + 1);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y + 1);
            }
    if (left >= right)
        return {};
    return {left, top, right - left, bottom - top};
}

// Where a text's glyphs lie: the pixels they cover at least a quarter of.
inline juce::Rectangle<int> glyphBounds (const juce::Image& coverageImage, juce::Rectangle<int> area)
{
    return inkBounds (area, [&] (int x, int y) { return coverageImage.getPixelAt (x, y).getAlpha() >= 64; });
}
} // namespace EditorTexts
