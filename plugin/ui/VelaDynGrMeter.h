#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/MeterSegment.h"

// Vertical segment meter of one stage's gain reduction, 0 to 24 dB, lit from the bottom.
// Everything is drawn when the meter is laid out; a paint only draws cached images.
class VelaDynGrMeter : public juce::Component
{
public:
    static constexpr float maxReductionDb = 24.0f;
    static constexpr int maxSegments = 40;

    VelaDynGrMeter() = default;
    ~VelaDynGrMeter() override;

    // Takes a reading in dB; returns true when what the meter shows has changed (a tenth of a dB
    // or the number of lit segments).
    bool setGainReduction (float newReductionDb);

    // The number of segments a reading lights at the current size.
    int litSegmentsFor (float reductionDb) const;

    void rebuildCache();

    void paint (juce::Graphics&) override;
    void resized() override;

    float getGainReductionDb() const noexcept { return gainReductionDb; }
    int getReductionTenths() const noexcept { return reductionTenths; }
    int getLitSegments() const noexcept { return litSegments; }
    const std::vector<MeterSegment>& getSegments() const noexcept { return segments; }
    const juce::Image& getBackground() const noexcept { return background; }
    const std::vector<juce::Image>& getFrames() const noexcept { return frames; }

private:
    float gainReductionDb = 0.0f;
    int reductionTenths = 0;
    int litSegments = 0;
    std::vector<MeterSegment> segments;
    juce::Image background;
    std::vector<juce::Image> frames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelaDynGrMeter)
};
