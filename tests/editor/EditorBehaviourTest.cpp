#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EditorTestSupport.h"

using EditorTestSupport::EditorFixture;

namespace
{
// A mouse event on a component, in its own coordinates, as JUCE's mouse handling delivers it.
juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods,
                             juce::Point<float> downPosition, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (
        juce::Desktop::getInstance().getMainMouseSource(), position, mods,
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now, 1, dragged);
}

const juce::ModifierKeys left{juce::ModifierKeys::leftButtonModifier};
const juce::ModifierKeys shiftLeft{juce::ModifierKeys::leftButtonModifier |
                                   juce::ModifierKeys::shiftModifier};
const juce::ModifierKeys altLeft{juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier};

void click (juce::Component& component, juce::ModifierKeys mods)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    component.mouseDown (mouseEvent (component, centre, mods, centre, false));
    component.mouseUp (mouseEvent (component, centre, mods, centre, false));
}

// Presses in the middle of the knob and moves the mouse by step, steps times, then lets go.
void drag (juce::Component& component, juce::ModifierKeys mods, juce::Point<float> step, int steps)
{
    const auto start = component.getLocalBounds().getCentre().toFloat();
    component.mouseDown (mouseEvent (component, start, mods, start, false));
    auto position = start;
    for (int i = 0; i < steps; ++i)
    {
        position += step;
        component.mouseDrag (mouseEvent (component, position, mods, start, true));
    }
    component.mouseUp (mouseEvent (component, position, mods, start, true));
}

// What a knob moves by when dragged from 0.3 of its range.
double dragDistance (juce::Slider& knob, juce::ModifierKeys mods, juce::Point<float> step, int steps)
{
    knob.setValue (knob.proportionOfLengthToValue (0.3), juce::sendNotificationSync);
    const auto before = knob.valueToProportionOfLength (knob.getValue());
    drag (knob, mods, step, steps);
    return knob.valueToProportionOfLength (knob.getValue()) - before;
}

struct ObservedLookAndFeel : BrindleUI::BrindleLookAndFeel
{
    ~ObservedLookAndFeel() override
    {
        if (onDestruction)
            onDestruction();
    }

    std::function<void()> onDestruction;
};

const char* const knobIds[] = {"cleanKnob", "optoKnob", "fetKnob", "inputKnob", "mixKnob", "outputKnob"};
const char* const buttonIds[] = {"cleanActiveButton", "optoActiveButton", "fetActiveButton"};
} // namespace

using EditorBehaviour = EditorFixture;

TEST_F (EditorBehaviour, MeterTimerRunsEvery33Milliseconds)
{
    const auto& timer = EditorTestAccess::meterTimer (*editor);
    EXPECT_TRUE (timer.isTimerRunning());
    EXPECT_EQ (timer.getTimerInterval(), 33);
}

TEST_F (EditorBehaviour, AltClickReturnsAKnobToItsDefault)
{
    struct Case
    {
        const char* knob;
        const char* parameter;
        double defaultValue;
    };
    const Case cases[] = {
        {"cleanKnob", "clean", (double)0.35f}, {"optoKnob", "opto", 0.25}, {"fetKnob", "fet", (double)0.15f},
        {"inputKnob", "input", 0.0},           {"mixKnob", "mix", 1.0},    {"outputKnob", "output", 0.0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knob);
        auto& k = knob (c.knob);
        const auto away = k.proportionOfLengthToValue (0.8);
        k.setValue (away, juce::sendNotificationSync);

        click (k, left);
        EXPECT_NEAR (k.getValue(), away, 1e-6) << "a plain click leaves the knob";

        click (k, altLeft);
        EXPECT_EQ (k.getValue(), c.defaultValue);
        EXPECT_NEAR (rawValue (c.parameter), c.defaultValue, 1e-7);
    }
}

TEST_F (EditorBehaviour, PlainDragFollowsTheDistanceAndShiftDragIsFine)
{
    auto& k = knob ("cleanKnob");
    const auto up = juce::Point<float> (0.0f, -5.0f), right = juce::Point<float> (5.0f, 0.0f);

    // A plain drag moves the knob by the distance, up or to the right alike: 250 px for the
    // whole travel, however fast the mouse goes.
    EXPECT_NEAR (dragDistance (k, left, up, 10), 50.0 / 250.0, 1e-6);
    EXPECT_NEAR (dragDistance (k, left, right, 10), 50.0 / 250.0, 1e-6);
    EXPECT_NEAR (dragDistance (k, left, up * 5.0f, 2), 50.0 / 250.0, 1e-6);
    EXPECT_NEAR (dragDistance (k, left, {0.0f, -1.0f}, 20), 20.0 / 250.0, 1e-6);

    // With Shift held it follows the mouse's speed instead, far more finely; moves of no more
    // than the 1-px threshold leave it where it is.
    const auto fine = dragDistance (k, shiftLeft, up, 10);
    EXPECT_GT (fine, 0.0);
    EXPECT_LT (fine, 0.1 * 50.0 / 250.0);
    EXPECT_NE (dragDistance (k, shiftLeft, up * 5.0f, 2), fine) << "speed, not distance";
    EXPECT_EQ (dragDistance (k, shiftLeft, {0.0f, -1.0f}, 20), 0.0);

    // Exactly as a knob of the same size set to velocity sensitivity 0.35, threshold 1 and
    // offset 0, which Shift swaps in.
    juce::Slider reference (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    reference.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 24);
    reference.setRange (0.0, 1.0);
    reference.setVelocityBasedMode (false);
    reference.setVelocityModeParameters (0.35, 1, 0.0, true, juce::ModifierKeys::shiftModifier);
    reference.setSize (k.getWidth(), k.getHeight());
    for (const auto step : {up, right, up * 3.0f, right * 8.0f})
    {
        SCOPED_TRACE (step.toString());
        EXPECT_NEAR (dragDistance (k, shiftLeft, step, 10), dragDistance (reference, shiftLeft, step, 10),
                     1e-6);
    }
}

// When the editor goes, its look-and-feel goes with it; by then the meter timer is stopped and no
// control uses a look-and-feel of the editor's any more, neither the knobs the editor's own nor the
// switches the shared ones.
TEST (EditorDestruction, StopsTheTimerAndDetachesEveryLookAndFeelFirst)
{
    auto processor = EditorTestSupport::makeProcessor();
    ASSERT_NE (processor, nullptr);
    auto editor = EditorTestSupport::makeEditor (*processor);
    ASSERT_NE (editor, nullptr);

    // The editor's look-and-feel, swapped for one that reports its destruction.
    auto observed = std::make_unique<ObservedLookAndFeel>();
    std::vector<juce::Component::SafePointer<juce::Component>> controls;
    for (const auto* id : knobIds)
    {
        auto* knob = editor->findChildWithID (id);
        ASSERT_NE (knob, nullptr) << id;
        ASSERT_EQ (&knob->getLookAndFeel(), editor->getEditorLookAndFeel());
        knob->setLookAndFeel (observed.get());
        controls.emplace_back (knob);
    }
    for (const auto* id : buttonIds)
    {
        auto* button = editor->findChildWithID (id);
        ASSERT_NE (button, nullptr) << id;
        ASSERT_NE (&button->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
        controls.emplace_back (button);
    }
    auto& owned = EditorTestAccess::lookAndFeel (*editor);
    auto original = std::exchange (owned, std::move (observed));
    original.reset();

    bool destroyed = false, timerRunning = true;
    std::vector<juce::String> stillAttached;
    auto* editorBeingDeleted = editor.get();
    dynamic_cast<ObservedLookAndFeel&> (*owned).onDestruction = [&]
    {
        destroyed = true;
        timerRunning = EditorTestAccess::meterTimer (*editorBeingDeleted).isTimerRunning();
        for (const auto& control : controls)
            if (control == nullptr)
                stillAttached.push_back ("a control already deleted");
            else if (&control->getLookAndFeel() != &juce::LookAndFeel::getDefaultLookAndFeel())
                stillAttached.push_back (control->getComponentID());
    };

    editor.reset();

    EXPECT_TRUE (destroyed);
    EXPECT_FALSE (timerRunning);
    EXPECT_TRUE (stillAttached.empty())
        << juce::StringArray (stillAttached.data(), (int)stillAttached.size()).joinIntoString (", ");
}
