#include "editor/TQ_Lunaport_Window.h"

// Knob to parameter: every knob movement becomes a host-visible parameter change, wrapped in
// a change gesture from drag start to drag end. The other direction is the refresh.

namespace wc = orvanta::windowcontrols;

juce::AudioProcessorParameter* TQ_Lunaport_Window::findParameterForSlider (juce::Slider* slider) const
{
    if (slider == nullptr)
        return nullptr;

    for (size_t i = 0; i < filmStripKnobs.size(); ++i)
        if (slider == filmStripKnobs[i].get())
            return &parameter (wc::filmStripKnobs[i].parameter);

    for (size_t i = 0; i < colourKnobs.size(); ++i)
        if (slider == colourKnobs[i].get())
            return &parameter (wc::bottomKnobs[i].parameter);

    if (slider == ageKnob.get())
        return &parameter (ParamIndex::kAGE);

    return nullptr;
}

orvanta::ColourKnobBase* TQ_Lunaport_Window::bottomBarKnob (int index) const
{
    if (index < wc::colourKnobCount)
        return colourKnobs[(size_t) index].get();

    return ageKnob.get();
}

namespace
{
/** Asks the window's refresh to show the knob's value in its caption for a while. Of the
    window's knobs, exactly the bottom bar's are colour knobs; the film-strip knobs are not. */
void showValueInCaption (juce::Slider* slider)
{
    if (auto* knob = dynamic_cast<orvanta::ColourKnobBase*> (slider))
    {
        knob->showValue = true;
        knob->startTimer (orvanta::ColourKnobBase::captionDelayMs);
    }
}
} // namespace

void TQ_Lunaport_Window::sliderDragStarted (juce::Slider* slider)
{
    if (auto* p = findParameterForSlider (slider))
    {
        p->beginChangeGesture();
        showValueInCaption (slider);
    }

    markPresetModified (true);
}

void TQ_Lunaport_Window::sliderValueChanged (juce::Slider* slider)
{
    auto* p = findParameterForSlider (slider);

    if (p == nullptr)
        return;

    p->setValueNotifyingHost ((float) slider->getValue());
    showValueInCaption (slider);
}

void TQ_Lunaport_Window::sliderDragEnded (juce::Slider* slider)
{
    if (auto* p = findParameterForSlider (slider))
        p->endChangeGesture();
}

void TQ_Lunaport_Window::setParameterFromRealValue (juce::AudioProcessorParameter* target, float value)
{
    auto* floatParameter = dynamic_cast<TQ_NewFloatParameter*> (target);

    if (floatParameter == nullptr)
    {
        jassertfalse;
        return;
    }

    floatParameter->setValueNotifyingHost (floatParameter->normalisedFromPlain (value));
}

void TQ_Lunaport_Window::markPresetModified (bool modified)
{
    processor.pluginSettings->presetModified = modified;
    presetMenu.setPresetModified (modified);
}
