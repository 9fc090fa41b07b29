#include "controls/FilmStripKnob.h"

#include "controls/FilmStrip.h"
#include "controls/HelpBubble.h"
#include "controls/LockMenu.h"
#include "processor/TQ_NewFloatParameter.h"

#include <cmath>

namespace orvanta
{
namespace
{
    /** True when some value of the parameter shows a negative number. Its range is linear,
        so one of the texts at its ends does then. */
    bool textsCanBeNegative (const juce::AudioProcessorParameter* parameter)
    {
        if (parameter == nullptr)
            return false;

        for (float end : { 0.0f, 1.0f })
            if (parameter->getText (end, 0).trimStart().startsWithChar ('-'))
                return true;

        return false;
    }

    /** The characters the typed-entry field takes for the parameter as it is now: what the
        product's own parameter says its typed text can hold (Echo Time takes division names
        while Delay Sync is on); for any other parameter, digits, the point and a minus sign
        where its texts can be negative. */
    juce::String typedCharactersFor (const juce::AudioProcessorParameter* parameter)
    {
        if (const auto* own = dynamic_cast<const TQ_NewFloatParameter*> (parameter))
            return own->typedTextCharacters();

        return textsCanBeNegative (parameter) ? "-0123456789." : "0123456789.";
    }

    constexpr int typedTextMaxLength = 10;
} // namespace

//==============================================================================
FilmStripKnob::KnobPopupDisplayComponent::KnobPopupDisplayComponent (FilmStripKnob& ownerKnob)
    : owner (ownerKnob)
{
}

void FilmStripKnob::KnobPopupDisplayComponent::getContentSize (int& width, int& height)
{
    helpbubble::getTextBoxSize (font, text, width, height);
}

void FilmStripKnob::KnobPopupDisplayComponent::paintContent (juce::Graphics& g, int width, int height)
{
    g.setFont (font);
    g.setColour (owner.findColour (juce::TooltipWindow::textColourId, true));
    g.drawFittedText (text, 0, 0, width, height, juce::Justification::centred, 1);
}

//==============================================================================
FilmStripKnob::KnobPopupEditorComponent::KnobPopupEditorComponent (juce::Component& parent,
                                                                   FilmStripKnob& ownerKnob)
    : owner (ownerKnob)
{
    setAlwaysOnTop (true);
    setLookAndFeel (&owner.getLookAndFeel());

    font = owner.getLookAndFeel().getSliderPopupFont (owner);
    setFont (font);

    // What the parameter's typed text can hold (set again whenever the field opens, as Delay
    // Sync changes what Echo Time takes); no unit; at most 10 characters.
    setInputRestrictions (typedTextMaxLength, typedCharactersFor (owner.getParameter()));
    setSelectAllWhenFocused (true);
    setJustification (juce::Justification::centred);

    onReturnKey = [this]
    {
        commitTypedValue();
        setVisible (false);
    };

    onEscapeKey = [this] { setVisible (false); };
    onFocusLost = [this] { setVisible (false); };

    parent.addChildComponent (this);
}

void FilmStripKnob::KnobPopupEditorComponent::commitTypedValue()
{
    // The text the field opened with is no entry: nothing reaches the host, not even a
    // gesture, whatever value that text would read as.
    if (getText() == text)
        return;

    const auto typed = owner.snapValue (owner.getValueFromText (getText()), juce::Slider::notDragging);
    const auto current = owner.getValue();

    if (typed != current || std::isnan (typed) || std::isnan (current))
    {
        // Reported to the listeners as drag start, value change and drag end, so the
        // window wraps the typed value in one host gesture.
        juce::Slider::ScopedDragNotification gesture (owner);
        owner.setValue (typed, juce::sendNotificationSync);
    }
}

//==============================================================================
FilmStripKnob::FilmStripKnob (juce::Image strip, juce::AudioProcessorParameter* boundParameter)
    : filmStrip (std::move (strip)),
      parameter (boundParameter)
{
    frameCount = stripFrameCount;
    frameWidth = filmStrip.isValid() ? filmStrip.getWidth() : 0;
    frameHeight = filmstrip::frameHeightOf (filmStrip, frameCount);

    if (parameter != nullptr)
        parameterIndex = parameter->getParameterIndex();

    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setWantsKeyboardFocus (true);
}

FilmStripKnob::~FilmStripKnob()
{
    // No lock menu may outlive the knob it was opened for.
    juce::PopupMenu::dismissAllActiveMenus();
    stopTimer();
}

void FilmStripKnob::createValuePopups (juce::Component& parent)
{
    popupParent = &parent;
    auto& lookAndFeel = getLookAndFeel();

    valueBubble = std::make_unique<KnobPopupDisplayComponent> (*this);
    valueBubble->font = lookAndFeel.getSliderPopupFont (*this);
    valueBubble->setAlwaysOnTop (true);
    valueBubble->setAllowedPlacement (lookAndFeel.getSliderPopupPlacement (*this));
    valueBubble->setLookAndFeel (&lookAndFeel);
    parent.addChildComponent (valueBubble.get());

    valueEditor = std::make_unique<KnobPopupEditorComponent> (parent, *this);
}

juce::PopupMenu FilmStripKnob::createLockMenu()
{
    return lockmenu::createMenu (getLookAndFeel(), locked);
}

void FilmStripKnob::lockMenuResult (int result, FilmStripKnob* knob)
{
    if (knob != nullptr)
        lockmenu::applyResult (result, knob->locked, knob->unlockAllRequested);
}

void FilmStripKnob::showLockMenu()
{
    createLockMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                                    juce::ModalCallbackFunction::forComponent (lockMenuResult, this));
}

int FilmStripKnob::getCurrentFrameIndex()
{
    return filmstrip::frameIndexFor (frameCount, (float) valueToProportionOfLength (getValue()));
}

int FilmStripKnob::getBubbleTimerInterval() const noexcept
{
    return isTimerRunning() ? getTimerInterval() : 0;
}

bool FilmStripKnob::isBubbleFreeToShow() const noexcept
{
    return valueBubble != nullptr
        && ! isTimerRunning()
        && (valueEditor == nullptr || ! valueEditor->isVisible());
}

void FilmStripKnob::showBubbleIfFree()
{
    if (isBubbleFreeToShow())
    {
        valueBubble->setVisible (true);
        startTimer (hoverRefreshMs);
    }
}

void FilmStripKnob::refreshBubble()
{
    valueBubble->text = getTextFromValue (getValue());
    valueBubble->setPosition (this, HelpBubbleComponent::distanceFromOwner, HelpBubbleComponent::arrowLength);
    valueBubble->repaint();
}

//==============================================================================
void FilmStripKnob::mouseEnter (const juce::MouseEvent&)
{
    if (isBubbleFreeToShow())
    {
        refreshBubble();
        valueBubble->setVisible (true);
        startTimer (hoverRefreshMs);
    }
}

void FilmStripKnob::mouseExit (const juce::MouseEvent&)
{
    if (valueBubble != nullptr)
    {
        valueBubble->setVisible (false);
        stopTimer();
    }
}

void FilmStripKnob::mouseDown (const juce::MouseEvent& e)
{
    const auto mods = juce::ModifierKeys::getCurrentModifiersRealtime();

    if ((mods.isRightButtonDown() || mods.isCtrlDown()) && lockMenuEnabled)
    {
        if (valueBubble != nullptr)
            valueBubble->setVisible (false);

        showLockMenu();
        return;
    }

    if (mods.isLeftButtonDown())
        showBubbleIfFree();

    juce::Slider::mouseDown (e);
}

void FilmStripKnob::mouseDrag (const juce::MouseEvent& e)
{
    showBubbleIfFree();

    juce::Slider::mouseDrag (e);
}

void FilmStripKnob::mouseUp (const juce::MouseEvent& e)
{
    if (isBubbleFreeToShow())
        startTimer (releaseRefreshMs);

    juce::Slider::mouseUp (e);
}

void FilmStripKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! juce::ModifierKeys::getCurrentModifiersRealtime().isShiftDown())
    {
        juce::Slider::mouseDoubleClick (e);
        return;
    }

    openTypedEntry();
}

void FilmStripKnob::openTypedEntry()
{
    if (valueBubble != nullptr)
    {
        valueBubble->setVisible (false);
        stopTimer();
    }

    if (valueEditor == nullptr)
        return;

    auto& editor = *valueEditor;
    editor.setInputRestrictions (typedTextMaxLength, typedCharactersFor (parameter));
    editor.text = getTextFromValue (getValue());
    editor.setText (editor.text, true);

    // Centred over the knob, its top 1.2 field heights above the knob's top, in the
    // coordinates of the knob's parent (the window, which also holds the field).
    int w = 0, h = 0;
    helpbubble::getTextBoxSize (editor.font, editor.text, w, h);
    const int x = getX() + getWidth() / 2 - w / 2;
    const int y = (int) ((float) h * -1.2f + (float) getY());

    editor.setBounds (x, y, w, h);
    editor.repaint();
    editor.setVisible (true);

    if (editor.isShowing())   // only a field on screen can take the keyboard
        editor.grabKeyboardFocus();
}

void FilmStripKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    showBubbleIfFree();

    juce::Slider::mouseWheelMove (e, wheel);
}

bool FilmStripKnob::keyPressed (const juce::KeyPress&)
{
    // The knob takes keyboard focus (a click on it closes an open typed-entry field), but no
    // key moves it: the slider base would step the value outside any change gesture. Keys go
    // on to the parents.
    return false;
}

void FilmStripKnob::paint (juce::Graphics& g)
{
    filmstrip::drawFrame (g, filmStrip, getCurrentFrameIndex(), frameWidth, frameHeight, getLocalBounds());
}

void FilmStripKnob::valueChanged()
{
    // Any change made with a notification (drag, wheel, default reset, typed value)
    // closes an open typed-entry field; the window's silent refresh does not.
    if (valueEditor != nullptr && valueEditor->isVisible())
        valueEditor->setVisible (false);
}

double FilmStripKnob::getValueFromText (const juce::String& text)
{
    if (parameter == nullptr)
        return juce::Slider::getValueFromText (text);

    return (double) (float) parameter->getValueForText (text);
}

juce::String FilmStripKnob::getTextFromValue (double value)
{
    if (parameter == nullptr)
        return juce::Slider::getTextFromValue (value);

    return parameter->getText ((float) value, 2);
}

void FilmStripKnob::timerCallback()
{
    if (valueBubble == nullptr)
        return;

    refreshBubble();

    if (valueEditor != nullptr && valueEditor->isVisible())
        valueEditor->setVisible (false);
}
} // namespace orvanta
