#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

// JUCE's GUI classes need the message manager and the desktop; nothing is put on screen.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
