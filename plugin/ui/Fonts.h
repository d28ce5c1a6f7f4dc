#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Every text of the plug-in is set in a font given by height and style only, which resolves to
// the look-and-feel's default sans-serif typeface. JUCE 8 expresses that with FontOptions and an
// empty typeface name. JUCE 7 resolves an unnamed font through the process-wide default
// look-and-feel rather than the one doing the drawing, so there the font names our default
// sans-serif typeface itself; the result is the same typeface either way.
namespace BrindleUI
{
// The typeface the look-and-feel installs as its default sans-serif.
inline constexpr const char* defaultSansSerifTypefaceName = "Inter";

// A font of the given height and style (juce::Font::plain, bold, ...).
inline juce::Font makeFont (float height, int styleFlags = juce::Font::plain)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height, styleFlags));
#else
    return juce::Font (defaultSansSerifTypefaceName, height, styleFlags);
#endif
}

// The given font with an unnamed (generic sans-serif) typeface resolved to ours; height, style
// and a font that names its own typeface are left as they are.
inline juce::Font withDefaultTypeface (const juce::Font& font)
{
#if JUCE_MAJOR_VERSION >= 8
    return font;
#else
    if (font.getTypefaceName() != juce::Font::getDefaultSansSerifFontName())
        return font;

    auto resolved = font;
    resolved.setTypefaceName (defaultSansSerifTypefaceName);
    return resolved;
#endif
}

// The font as the look-and-feel would lay it out with its default metrics.
inline juce::Font withDefaultMetrics ([[maybe_unused]] const juce::LookAndFeel& lookAndFeel, float height,
                                      int styleFlags = juce::Font::plain)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (lookAndFeel.withDefaultMetrics (juce::FontOptions ({}, height, styleFlags)));
#else
    return makeFont (height, styleFlags);
#endif
}

// The advance width of a single line of text in the font.
inline float stringWidth (const juce::Font& font, const juce::String& text)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::GlyphArrangement::getStringWidth (font, text);
#else
    return font.getStringWidthFloat (text);
#endif
}
} // namespace BrindleUI
