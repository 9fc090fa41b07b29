#include "editor/TQ_Lunaport_Window.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The 50 ms tick that brings the processor's state to the panel: preset label, lock flags
// (the one thing that goes the other way), newsfeed, and every control from its parameter.
// Everything here is set without notification, so nothing calls back into the listeners
// or reaches the host.

namespace wc = orvanta::windowcontrols;

namespace
{
/** The meter shows no level, a negative one or not a number as this, and never less. */
constexpr float meterFloorDb = -60.0f;
} // namespace

void TQ_Lunaport_Window::refreshWindow()
{
    if (presetNamePending)
    {
        updatePresetNameLabel();
        repaint();
        presetNamePending = false;
    }

    followPlayingPreset();

    synchroniseLocks();
    refreshNewsfeed();

    versionLabel.setText (versionText(), juce::dontSendNotification);

    refreshControls();
    refreshHelpTexts();
    refreshBottomBar();
}

//==============================================================================
void TQ_Lunaport_Window::clearAllLocks()
{
    for (auto* knob : knobList)
        knob->locked = knob->unlockAllRequested = false;

    for (auto* knob : colourKnobList)
        knob->locked = knob->unlockAllRequested = false;

    for (auto* button : imageButtonList)
        button->locked = button->unlockAllRequested = false;

    ageKnob->locked = ageKnob->unlockAllRequested = false;
}

void TQ_Lunaport_Window::synchroniseLocks()
{
    auto& table = processor.ParameterLockTable;

    auto visit = [this, &table] (auto& widget)
    {
        if (widget.unlockAllRequested)
            clearAllLocks();

        if (juce::isPositiveAndBelow (widget.parameterIndex, (int) table.size()))
            table[(size_t) widget.parameterIndex].store (widget.locked ? 1 : 0, std::memory_order_relaxed);
    };

    for (int i = knobList.size(); --i >= 0;)
        visit (*knobList.getUnchecked (i));

    for (int i = colourKnobList.size(); --i >= 0;)
        visit (*colourKnobList.getUnchecked (i));

    visit (*ageKnob);

    for (int i = imageButtonList.size(); --i >= 0;)
        visit (*imageButtonList.getUnchecked (i));
}

//==============================================================================
void TQ_Lunaport_Window::refreshNewsfeed()
{
    auto& news = processor.newsfeedProcessor;

    if (! news.newsfeedEnabled)
        return;

    // The fetched list, once per window; the fetch and the merge have finished writing it.
    if (news.newsLoaded && ! newsCopied)
    {
        newsButton->newsItems = news.newsItems;
        newsButton->repaint();
        newsButton->badge.count = news.unreadCount;
        newsButton->badge.repaint();
        newsButton->repaint();
        newsCopied = true;
        newsButton->readStates = news.readStates;
    }

    // The news menu was looked at: everything counts as read from now on, once per window.
    if (newsButton->menuViewed && ! readStateSaved)
    {
        if (news.hasUnreadNews)
            news.markAllNewsRead();

        newsButton->badge.count = news.unreadCount;
        newsButton->badge.repaint();
        newsButton->repaint();
        readStateSaved = true;
        newsButton->readStates = news.readStates;
        repaint();
    }
}

void TQ_Lunaport_Window::refreshControls()
{
    auto value = [this] (int index) { return parameter (index).getValue(); };
    auto isOn = [&value] (int index) { return value (index) >= 0.5f; };
    auto above = [&value] (int index) { return value (index) > 0.5f; };

    presetButtons[wc::hqButton]->setToggleState (isOn (ParamIndex::kHQ), juce::dontSendNotification);

    for (size_t i = 0; i < filmStripKnobs.size(); ++i)
        filmStripKnobs[i]->setValue (value (wc::filmStripKnobs[i].parameter), juce::dontSendNotification);

    // The output level is written by the audio thread; a value a tick old is harmless.
    const auto level = processor.engine.meterLevel.load (std::memory_order_relaxed);
    animations[wc::meterAnimation]->setValue (juce::Decibels::gainToDecibels (level, meterFloorDb), juce::dontSendNotification);

    animations[wc::programAnimation]->setValue (value (ParamIndex::kDELPROG), juce::dontSendNotification);
    animations[wc::powerLedAnimation]->setValue (above (ParamIndex::kPOWER) ? 1.0 : 0.0, juce::dontSendNotification);

    const auto echoMode = above (ParamIndex::kEREVMODE) ? 1.0f : 0.0f;
    const auto dryMix = above (ParamIndex::kDRYMIX) ? 1.0f : 0.0f;
    animations[wc::dryEchoAnimation]->setValue ((2.0f * echoMode + dryMix) * 0.33333334f, juce::dontSendNotification);

    for (auto index : { wc::echoRevProgButton, wc::revProgramButton, wc::syncButton, wc::powerButton })
        imageButtons[(size_t) index].setToggleState (isOn (wc::imageButtons[(size_t) index].parameter), juce::dontSendNotification);

    fullStereoButton->setToggleState (isOn (ParamIndex::kFSTEREO), juce::dontSendNotification);
    echoOnlyButton->setToggleState (isOn (ParamIndex::kEONLY), juce::dontSendNotification);
}

void TQ_Lunaport_Window::refreshHelpTexts()
{
    struct HelpRule { int button; bool strictlyAbove; };

    // The two mode buttons switch at values above one half, the program switches from one half on.
    static constexpr HelpRule rules[] = {
        { wc::dryMixButton, true }, { wc::revEchoButton, true }, { wc::echoRevProgButton, false },
        { wc::revProgramButton, false }, { wc::syncButton, false },
    };

    for (const auto& rule : rules)
    {
        auto& button = imageButtons[(size_t) rule.button];
        auto& bound = parameter (wc::imageButtons[(size_t) rule.button].parameter);
        const auto v = bound.getValue();
        const bool on = rule.strictlyAbove ? v > 0.5f : v >= 0.5f;

        button.helpText = bound.getText (on ? 1.0f : 0.0f, 1);
    }
}

void TQ_Lunaport_Window::refreshBottomBar()
{
    for (int i = 0; i <= wc::colourKnobCount; ++i)
        bottomBarKnob (i)->setValue (parameter (wc::bottomKnobs[(size_t) i].parameter).getValue(), juce::dontSendNotification);

    for (int i = 0; i <= wc::colourKnobCount; ++i)
    {
        const auto* knob = bottomBarKnob (i);
        auto& bound = parameter (wc::bottomKnobs[(size_t) i].parameter);
        const auto text = knob->showValue ? bound.getText (bound.getValue(), 2)
                                          : juce::String (wc::bottomKnobs[(size_t) i].caption);

        captionLabels[(size_t) i].setText (text, juce::dontSendNotification);
    }
}
