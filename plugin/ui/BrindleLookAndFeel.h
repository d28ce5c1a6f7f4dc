#pragma once

#include <functional>
#include <unordered_map>

#include <juce_gui_basics/juce_gui_basics.h>

namespace BrindleUI
{
// The editor's look-and-feel: draws the knobs, value boxes, menus and combo boxes in the
// vendor's dark style, and keeps the images that make repainting cheap.
class BrindleLookAndFeel : public juce::LookAndFeel_V4
{
public:
    enum ColourIds
    {
        backgroundColourId = 0x2000100,
        accentColourId = 0x2000101,
        textColourId = 0x2000102
    };

    using Painter = std::function<void (juce::Graphics&)>;

    BrindleLookAndFeel();
    ~BrindleLookAndFeel() override;

    // Draws the cached background at (0, 0), rendering it with the painter first when the cache
    // is empty or of another size.
    void paintCached (juce::Graphics& g, int width, int height, Painter painter);

    // Draws the fixed speck texture of the given size at (0, 0), building it when needed.
    void drawNoiseTexture (juce::Graphics& g, int width, int height);

    // Forgets the cached background so that the next paintCached renders it again.
    void releaseBackgroundCache() { backgroundCache = {}; }

    const juce::Image& getBackgroundCache() const noexcept { return backgroundCache; }
    const juce::Image& getNoiseImage() const noexcept { return noiseImage; }
    const std::unordered_map<int, juce::Image>& getKnobImageCache() const noexcept { return knobImageCache; }

    // The cache key of a knob body image: width in the upper, height in the lower 16 bits.
    static int knobImageKey (int width, int height) noexcept { return (width << 16) | height; }

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator,
                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    juce::Image noiseImage;
    juce::Image backgroundCache;
    std::unordered_map<int, juce::Image> knobImageCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrindleLookAndFeel)
};
} // namespace BrindleUI
