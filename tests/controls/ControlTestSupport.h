#pragma once

// Helpers shared by the control tests: synthetic film strips whose frames can be told
// apart by colour, synthetic mouse events, the real-time modifier state, pumping the
// message loop, snapshots, and access to a real window where a test needs one.

#include "support/MessageLoop.h"
#include "support/PointerInput.h"
#include "support/Snapshots.h"
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/PluginLookAndFeel.h"
#include "processor/LunaportProcessor.h"

#include <functional>
#include <memory>
#include <vector>

namespace controltest
{
//==============================================================================
/** The colour that marks frame `index` of a numbered strip. */
inline juce::Colour frameColour (int index)
{
    return juce::Colour ((juce::uint8) (index & 0xff), (juce::uint8) (255 - (index & 0xff)), (juce::uint8) 40);
}

/** A strip of `frames` frames stacked vertically, each filled with frameColour (i). */
inline juce::Image makeNumberedStrip (int frameWidth, int frameHeight, int frames)
{
    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * frames, true);
    juce::Graphics g (strip);

    for (int i = 0; i < frames; ++i)
    {
        g.setColour (frameColour (i));
        g.fillRect (0, i * frameHeight, frameWidth, frameHeight);
    }

    return strip;
}

/** Paints the component on its own and reads back which frame of a numbered strip shows
    at its centre; -1 when the centre is not one of the frame colours. */
inline int paintedFrame (juce::Component& component, int frames)
{
    const auto snapshot = component.createComponentSnapshot (component.getLocalBounds(), false, 1.0f);
    const auto pixel = snapshot.getPixelAt (snapshot.getWidth() / 2, snapshot.getHeight() / 2);

    for (int i = 0; i < frames; ++i)
        if (pixel == frameColour (i))
            return i;

    return -1;
}

//==============================================================================
using testsupport::mouseEvent;
using testsupport::RealtimeModifiers;
using testsupport::setRealtimeModifiers;

inline juce::MouseEvent centreEvent (juce::Component& component, int modifierFlags = 0, int clicks = 1)
{
    return mouseEvent (component, component.getLocalBounds().getCentre().toFloat(), modifierFlags, clicks);
}

inline juce::MouseWheelDetails wheelStep (float deltaY)
{
    juce::MouseWheelDetails wheel;
    wheel.deltaX = 0.0f;
    wheel.deltaY = deltaY;
    wheel.isReversed = false;
    wheel.isSmooth = false;
    wheel.isInertial = false;
    return wheel;
}

//==============================================================================
/** Runs the message loop until `done` is true or `timeoutMs` have passed. The timeouts are
    generous limits, never expectations about timing. */
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 3000)
{
    return testsupport::runMessageLoopUntil (done, timeoutMs);
}

/** Delivers the messages already posted (asynchronous notifications, menu results). */
inline void pumpPending (int ms = 30)
{
    testsupport::runMessageLoopFor (ms);
}

//==============================================================================
/** Records what a slider tells its listeners, in order: "start", "value", "end". */
struct SliderRecorder : public juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider* s) override { events.push_back ("value"); values.push_back (s->getValue()); }
    void sliderDragStarted (juce::Slider*) override    { events.push_back ("start"); }
    void sliderDragEnded (juce::Slider*) override      { events.push_back ("end"); }

    std::vector<std::string> events;
    std::vector<double> values;
};

/** Records what a parameter tells the host. */
struct HostRecorder : public juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float newValue) override { values.push_back (newValue); }
    void parameterGestureChanged (int, bool) override          { ++gestureEvents; }

    std::vector<float> values;
    int gestureEvents = 0;
};

//==============================================================================
/** Writes a PNG for a reviewer and returns the file written. */
inline juce::File writeSnapshot (const juce::Image& image, const juce::String& name)
{
    return testsupport::writeSnapshot (image, "controls", name);
}

//==============================================================================
/** True when windows can be opened (an X server, e.g. under xvfb-run). */
inline bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

/** Base of the control tests: a processor whose parameters the controls are bound to, no
    modifier keys held at the start, and no menu left open at the end. */
class ControlTest : public ::testing::Test
{
protected:
    void SetUp() override { setRealtimeModifiers (0); }

    void TearDown() override
    {
        setRealtimeModifiers (0);
        juce::PopupMenu::dismissAllActiveMenus();
        pumpPending();
    }

    TQ_NewFloatParameter* param (int index) { return proc.floatParameters[(size_t) index]; }

    LunaportAudioProcessor proc;
};

/** The plug-in's look-and-feel with the colours the main window puts on it (its panel and
    text theme colours), as the controls meet it inside the window: menus open inside the
    target's parent, value bubbles go above a knob in Bold 24, bubbles have no pointer and
    combo boxes no arrow. */
struct WindowLookAndFeel : public pluginLookAndFeel
{
    WindowLookAndFeel()
    {
        const juce::Colour text (0xffebecec), panel (0xff3f3f3f);
        const auto panelF2 = panel.withAlpha ((juce::uint8) 0xf2);
        const auto textF2 = text.withAlpha ((juce::uint8) 0xf2);

        setColour (juce::PopupMenu::highlightedBackgroundColourId, text);
        setColour (juce::PopupMenu::highlightedTextColourId, panelF2);
        setColour (juce::PopupMenu::backgroundColourId, panelF2);
        setColour (juce::PopupMenu::textColourId, text);
        setColour (juce::PopupMenu::headerTextColourId, text);
        setColour (juce::BubbleComponent::backgroundColourId, panelF2);
        setColour (juce::BubbleComponent::outlineColourId, textF2);
        setColour (juce::TooltipWindow::textColourId, textF2);
        setColour (juce::Slider::textBoxBackgroundColourId, panelF2);
        setColour (juce::Slider::textBoxOutlineColourId, textF2);
        setColour (juce::Slider::textBoxHighlightColourId, textF2);
        setColour (juce::Slider::textBoxTextColourId, textF2);
        setColour (juce::TextEditor::textColourId, textF2);
    }
};

/** The open popup menu windows: children named "menu" of `parent`, or desktop windows of
    that name when `parent` is null. */
inline std::vector<juce::Component*> openMenuWindows (juce::Component* parent = nullptr)
{
    std::vector<juce::Component*> found;

    if (parent != nullptr)
    {
        for (auto* child : parent->getChildren())
            if (child->getName() == "menu" && child->isVisible())
                found.push_back (child);
    }
    else
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
                found.push_back (c);
    }

    return found;
}

/** Chooses an item of an open menu the way the keyboard does: `downs` presses of the down
    key (skipping separators), then Return. */
inline void chooseWithKeys (juce::Component& menuWindow, int downs)
{
    for (int i = 0; i < downs; ++i)
        menuWindow.keyPressed (juce::KeyPress (juce::KeyPress::downKey));

    menuWindow.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
}
} // namespace controltest
