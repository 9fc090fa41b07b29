#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace orvanta
{
/** The large rotary knob of the front panel: draws one frame of a 128-frame picture strip
    chosen from its normalised value, shows the parameter's text in a value bubble while the
    pointer is over it or while it is being moved, opens a typed-entry field on
    shift + double-click and a lock menu on a right-click or ctrl-click.

    The window sets style, range (0..1), double-click value and look-and-feel after
    construction, calls createValuePopups once the knob is its child, and listens to the
    knob as a juce::Slider::Listener. */
class FilmStripKnob : public juce::Slider,
                      private juce::Timer
{
public:
    /** The value bubble: the parameter's text in the slider-popup font. */
    class KnobPopupDisplayComponent : public juce::BubbleComponent
    {
    public:
        explicit KnobPopupDisplayComponent (FilmStripKnob& owner);

        void getContentSize (int& width, int& height) override;
        void paintContent (juce::Graphics& g, int width, int height) override;

        FilmStripKnob& owner;
        juce::Font font;
        juce::String text;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobPopupDisplayComponent)
    };

    /** The typed-entry field: at most 10 characters of those the parameter's typed text can
        hold when the field opens (digits, '.', a '-' where its texts can be negative, and
        Echo Time's division names while Delay Sync is on); Return commits a changed text as
        one drag gesture, Escape and focus loss close it unapplied. */
    class KnobPopupEditorComponent : public juce::TextEditor
    {
    public:
        KnobPopupEditorComponent (juce::Component& parent, FilmStripKnob& owner);

        FilmStripKnob& owner;
        juce::Font font;
        juce::String text;

    private:
        void commitTypedValue();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobPopupEditorComponent)
    };

    static constexpr int stripFrameCount = 128;
    static constexpr int hoverRefreshMs = 100;
    static constexpr int releaseRefreshMs = 300;

    FilmStripKnob (juce::Image filmStrip, juce::AudioProcessorParameter* parameter);
    ~FilmStripKnob() override;

    /** Creates the value bubble and the typed-entry field as hidden children of `parent`
        (the window), drawn with the knob's current look-and-feel. Call once, after the
        knob has been added to its parent. */
    void createValuePopups (juce::Component& parent);

    /** The lock menu as it would open now (the knob's look-and-feel, lock items). */
    juce::PopupMenu createLockMenu();

    /** Result handler of the lock menu; a null knob (deleted meanwhile) is ignored. */
    static void lockMenuResult (int result, FilmStripKnob* knob);

    KnobPopupDisplayComponent* getValueBubble() const noexcept  { return valueBubble.get(); }
    KnobPopupEditorComponent* getValueEditor() const noexcept   { return valueEditor.get(); }
    juce::AudioProcessorParameter* getParameter() const noexcept { return parameter; }

    /** The frame that paint() draws for the current value. */
    int getCurrentFrameIndex();

    /** Period of the bubble timer in ms, or 0 while it is stopped. */
    int getBubbleTimerInterval() const noexcept;

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void paint (juce::Graphics&) override;
    void valueChanged() override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

    //==============================================================================
    // Lock fields, read and written by the window's refresh.
    bool lockMenuEnabled = false;
    bool locked = false;
    bool unlockAllRequested = false;
    juce::int32 parameterIndex = 0;

    // Strip geometry, read by the window layout.
    juce::int32 frameCount = stripFrameCount;
    juce::int32 frameWidth = 0;
    juce::int32 frameHeight = 0;

private:
    void timerCallback() override;

    bool isBubbleFreeToShow() const noexcept;
    void showBubbleIfFree();   // when free: shows the bubble, starts the hover refresh
    void refreshBubble();
    void showLockMenu();
    void openTypedEntry();

    std::unique_ptr<KnobPopupDisplayComponent> valueBubble;
    std::unique_ptr<KnobPopupEditorComponent> valueEditor;
    juce::Component::SafePointer<juce::Component> popupParent;
    juce::Image filmStrip;
    juce::AudioProcessorParameter* parameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmStripKnob)
};
} // namespace orvanta
