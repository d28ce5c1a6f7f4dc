/*
 * Paints everything that lies behind the child components. paint() hands the work to the
 * look-and-feel's cached painting, which calls paintBackground() to lay down the base, the plates,
 * the stage tints, the screws and finally the text, each layer over the one before. The positions
 * come from the rectangles and child bounds that resized() sets, so layout has to come first, and
 * resized() also releases the cache when they change.
 */
#include "editor/PluginEditor.h"

#include "editor/StageColours.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace
{
const juce::Colour productTextColour{0xffd08b5eu};
// Indexed by stage, like stageTitles and stagePanelBounds, so all three must keep the same order.
const juce::Colour stageColours[] = {cleanColour, optoColour, fetColour};
constexpr const char* stageTitles[] = {"VARI-MU", "OPTO", "FET"};

constexpr float captionFontHeight = 10.5f;

// Alpha is a byte here, which selects the 0 to 255 overload of withAlpha: 0x99 is 153/255, or 60
// %.
juce::Colour black (juce::uint8 alpha)
{
    return juce::Colours::black.withAlpha (alpha);
}

juce::Colour white (juce::uint8 alpha)
{
    return juce::Colours::white.withAlpha (alpha);
}

// Builds a recessed plate from a flat fill, a diagonal shade, a dark rim, a light top edge and a
// dark bottom edge. The jmax calls keep sizes from going negative on very small areas.
void drawPanelPlate (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto x = (float)area.getX();
    const auto y = (float)area.getY();
    const auto w = (float)area.getWidth();
    const auto h = (float)area.getHeight();
    const auto right = x + w;
    const auto bottom = y + h;

    g.setColour (Palette::panel);
    g.fillRoundedRectangle (x, y, w, h, 10.0f);

    g.setGradientFill (juce::ColourGradient (black (0x8c), x, y, white (0x04), right, bottom, false));
    g.fillRoundedRectangle (x, y, w, h, 10.0f);

    g.setColour (black (0x59));
    g.drawRoundedRectangle (x + 1.0f, y + 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f),
                            10.0f, 1.0f);

    g.setColour (white (0x1f));
    g.drawLine (x + 3.0f, y + 1.0f, right - 3.0f, y + 1.0f, 1.0f);

    g.setColour (black (0x99));
    g.drawLine (x + 3.0f, bottom - 1.0f, right - 3.0f, bottom - 1.0f, 1.2f);

    // A soft shadow band along the bottom inside edge.
    const auto bandHeight = juce::jmax (0.0f, juce::jmax (0.0f, h - 6.0f) - (h - 18.0f));
    // With h = 100 the band is 94 - 82 = 12 px high, running from 15 to 3 px above the bottom. The
    // gradient starts 3 px higher, so the band's top edge is already slightly dark.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x00000000u), x + w * 0.5f, bottom - 18.0f,
                                             black (0x59), x + w * 0.5f, bottom, false));
    g.fillRoundedRectangle (x + 3.0f, bottom - 15.0f, juce::jmax (0.0f, w - 6.0f), bandHeight, 8.0f);
}

// A dark disc 10 px across with a faint rim and a level 5-px slot, centred on the given point.
void drawPanelScrew (juce::Graphics& g, juce::Point<float> centre)
{
    const juce::Rectangle<float> head (centre.x - 5.0f, centre.y - 5.0f, 10.0f, 10.0f);

    g.setColour (black (0x99));
    g.fillEllipse (head);
    g.setColour (white (0x1f));
    g.drawEllipse (head, 1.0f);
    g.setColour (black (0x99));
    g.drawLine (centre.x - 2.5f, centre.y, centre.x + 2.5f, centre.y, 1.2f);
}

void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                  juce::Justification justification, float alpha)
{
    g.setFont (BrindleUI::makeFont (captionFontHeight));
    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.drawText (text, area.toFloat(), justification, false);
}

// A caption's 14-px strip, its top 18 px above the component it names.
juce::Rectangle<int> captionAreaAbove (const juce::Component& target)
{
    // Bounds are relative to the parent, so this fits the editor's coordinates only for its direct
    // children. A target at y = 100 gets the strip from 82 to 96, leaving 4 px free.
    const auto b = target.getBounds();
    return {b.getX(), b.getY() - 18, b.getWidth(), 14};
}
} // namespace

void BrindleVelaDynAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The constructor sets the size before it creates the look-and-feel, so painting must cope
    // without one.
    if (editorLookAndFeel == nullptr)
    {
        g.fillAll (juce::Colours::black);
        return;
    }

    // The callback draws into the Graphics it is given, not into g. Only things that depend on the
    // layout belong in paintBackground(), since resized() is what releases the cached picture.
    editorLookAndFeel->paintCached (g, getWidth(), getHeight(),
                                    [this] (juce::Graphics& cacheGraphics)
                                    { paintBackground (cacheGraphics); });
}

void BrindleVelaDynAudioProcessorEditor::paintBackground (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.fillAll (Palette::panel);
    editorLookAndFeel->drawNoiseTexture (g, w, h);

    // A radial vignette: clear in the middle and 60 % black at the corner. The four corners are
    // equally far from the centre, so they darken alike.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x00000000u), (float)w * 0.5f, (float)h * 0.5f,
                                             black (0x99), 0.0f, 0.0f, true));
    g.fillAll();

    for (const auto& panel : stagePanelBounds)
        drawPanelPlate (g, panel);

    // The tints follow the plates, whose fills would otherwise cover them. Each fades from the
    // bottom left, at about 7 % opacity, to nothing at the top right.
    for (size_t i = 0; i < numStages; ++i)
    {
        const auto c = stageColours[i];
        // The inset and the smaller corner radius keep the tint inside the plate's rim.
        const auto r = stagePanelBounds[i].toFloat().reduced (1.5f);
        juce::ColourGradient tint (c.withAlpha ((juce::uint8)0x13), r.getX(), r.getBottom(),
                                   juce::Colour (0x00000000u), r.getRight(), r.getY(), false);
        tint.addColour (0.45, c.withAlpha ((juce::uint8)0x08));
        g.setGradientFill (tint);
        g.fillRoundedRectangle (r, 9.0f);
    }

    drawPanelPlate (g, masterUpperBounds);
    drawPanelPlate (g, masterLowerBounds);

    // Puts the screws 8 px from each edge: a width of 900 gives 884, and 8 + 884 = 892.
    const auto sw = (float)juce::jmax (0, w - 16);
    const auto sh = (float)juce::jmax (0, h - 16);
    drawPanelScrew (g, {8.0f, 8.0f});
    drawPanelScrew (g, {8.0f + sw, 8.0f});
    drawPanelScrew (g, {8.0f, 8.0f + sh});
    drawPanelScrew (g, {8.0f + sw, 8.0f + sh});

    paintHeader (g);
    paintStageTitles (g);
    paintCaptions (g);
}

void BrindleVelaDynAudioProcessorEditor::paintHeader (juce::Graphics& g)
{
    const auto hx = headerBounds.getX();
    const auto hy = headerBounds.getY();
    const auto hw = headerBounds.getWidth();
    const auto hh = headerBounds.getHeight();

    g.setColour (white (0x0f));
    g.fillRect (juce::Rectangle<int> (hx, hy + hh - 1, hw, 1));

    const auto a = headerBounds.reduced (18, 8).toFloat();
    const auto ax = a.getX();
    const auto ay = a.getY();
    const auto aw = a.getWidth();
    const auto ah = a.getHeight();

    g.setFont (BrindleUI::makeFont (15.0f, juce::Font::bold));

    // Each text's shadow lies 1 px right of and 2 px below it.
    g.setColour (black (0x6b));
    // Both shadows are drawn before either text, so no shadow falls across a letter. The 72-px
    // offset is fixed rather than measured, so a change to the first word or the font needs a new
    // one.
    g.drawText ("BRINDLE", juce::Rectangle<float> (ax, ay + 6.0f, aw, juce::jmax (0.0f, ah - 6.0f)),
                juce::Justification::left, false);
    g.drawText ("// VELA-DYN",
                juce::Rectangle<float> (ax + 72.0f, ay + 6.0f, juce::jmax (0.0f, aw - 72.0f),
                                        juce::jmax (0.0f, ah - 6.0f)),
                juce::Justification::left, false);

    g.setColour (white (0xe6));
    g.drawText ("BRINDLE", juce::Rectangle<float> (ax - 1.0f, ay + 4.0f, aw, juce::jmax (0.0f, ah - 5.0f)),
                juce::Justification::left, false);

    g.setColour (productTextColour);
    g.drawText ("// VELA-DYN",
                juce::Rectangle<float> (ax + 71.0f, ay + 4.0f, juce::jmax (0.0f, aw - 72.0f),
                                        juce::jmax (0.0f, ah - 5.0f)),
                juce::Justification::left, false);
}

void BrindleVelaDynAudioProcessorEditor::paintStageTitles (juce::Graphics& g)
{
    for (size_t i = 0; i < numStages; ++i)
    {
        const auto& panel = stagePanelBounds[i];
        // The same inset as in resized(), which keeps 22 px free at the top for this title; change
        // both together.
        const auto inner = panel.reduced (16, 14);
        const auto title = inner.withHeight (juce::jmin (16, inner.getHeight()));

        g.setFont (BrindleUI::makeFont (captionFontHeight));
        // OPTO, at index 1, is drawn slightly more opaque than the other two. These alphas are
        // floats, so they run from 0 to 1.
        g.setColour (stageColours[i].withAlpha (i == 1 ? 0.7f : 0.64f));
        g.drawText (stageTitles[i], title.toFloat(), juce::Justification::centred, false);
    }
}

void BrindleVelaDynAudioProcessorEditor::paintCaptions (juce::Graphics& g)
{
    // resized() leaves 18 px above each meter for this caption.
    for (const auto& meter : stageMeters)
        drawCaption (g, "GR", captionAreaAbove (meter), juce::Justification::centred, 0.55f);

    drawCaption (g, "INPUT", captionAreaAbove (inputKnob), juce::Justification::centred, 0.6f);
    drawCaption (g, "MIX", captionAreaAbove (mixKnob), juce::Justification::centred, 0.6f);
    drawCaption (g, "OUTPUT", captionAreaAbove (outputKnob), juce::Justification::centred, 0.6f);
}
