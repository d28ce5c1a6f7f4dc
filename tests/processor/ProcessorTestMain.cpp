#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

// The parameter tree starts a timer, which needs JUCE's message manager; nothing runs its loop.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
