#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The caption label of the editor: always drawn with its own font, on at most two lines
    squeezed to any width, with a one-pixel outline. It paints through a drawing object of
    its own, so the look-and-feel of its parents (and its font choice by component name)
    does not apply. */
class TQ_ResizableLabel : public juce::Label
{
public:
    class TQ_ResizableLabelLAF : public juce::LookAndFeel_V2
    {
    public:
        void drawLabel (juce::Graphics&, juce::Label&) override;
    };

    TQ_ResizableLabel (const juce::String& name = {}, const juce::String& text = {});
    ~TQ_ResizableLabel() override;

    void paint (juce::Graphics&) override;
    juce::TextEditor* createEditorComponent() override;

    TQ_ResizableLabelLAF labelLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_ResizableLabel)
};
