#include "editor/PluginEditor.h"

void BrindleVelaDynAudioProcessorEditor::resized()
{
    auto area = getLocalBounds();
    headerBounds = area.removeFromTop (44);

    auto body = area.reduced (14, 10);
    const auto columnWidth = (body.getWidth() - 36) / 4; // three 12-px gaps between four columns

    for (auto& panel : stagePanelBounds)
    {
        panel = body.removeFromLeft (columnWidth);
        body.removeFromLeft (12);
    }
    masterPanelBounds = body.removeFromLeft (columnWidth);

    for (size_t i = 0; i < numStages; ++i)
    {
        auto inner = stagePanelBounds[i].reduced (16, 14);
        inner.removeFromTop (22); // the title strip
        const auto meterColumn = inner.removeFromRight (36);
        inner.removeFromRight (14);
        const auto buttonStrip = inner.removeFromBottom (28);
        inner.removeFromBottom (2);

        stageButtons[i].setBounds (buttonStrip.withSizeKeepingCentre (82, 22));
        // 18 px above the meter hold its "GR" caption; the same below keep it symmetrical.
        stageMeters[i].setBounds (meterColumn.getX(), meterColumn.getY() + 18, meterColumn.getWidth(),
                                  juce::jmax (0, meterColumn.getHeight() - 36));
        stageKnobs[i].setBounds (inner.withSizeKeepingCentre (126, 148));
    }

    const auto master = masterPanelBounds.reduced (1);
    const auto halfHeight = juce::jmax ((master.getHeight() - 4) / 2, 1);
    auto block = master.withSizeKeepingCentre (master.getWidth(), 2 * halfHeight + 4);
    masterUpperBounds = block.removeFromTop (halfHeight);
    block.removeFromTop (4);
    masterLowerBounds = block.removeFromTop (halfHeight);

    auto upper = masterUpperBounds.reduced (10);
    upper.removeFromTop (16); // room for the caption above the knob
    mixKnob.setBounds (upper.withSizeKeepingCentre (112, 130));

    auto lower = masterLowerBounds.reduced (10);
    lower.removeFromTop (16);
    const auto leftHalf = lower.removeFromLeft ((lower.getWidth() - 14) / 2);
    lower.removeFromLeft (14);
    inputKnob.setBounds (leftHalf.withSizeKeepingCentre (90, 108));
    outputKnob.setBounds (lower.withSizeKeepingCentre (90, 108));

    // The background depends on the layout: paint it afresh next time.
    if (editorLookAndFeel != nullptr)
        editorLookAndFeel->releaseBackgroundCache();
}
