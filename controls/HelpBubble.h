#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvanta
{
/** Draws a bubble body as a rounded box (corner size 6, filled with the bubble's
    background colour, 2 px outline in its outline colour) without a pointer. */
void drawRoundedBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Rectangle<float>& body);

/** The hover help bubble that text buttons, image buttons and the newsfeed button show
    below (or above) themselves. The owner creates it when the pointer has rested on it,
    sets `text`, points it at itself with showHelpBubble() and deletes it when the pointer
    leaves. Each owner class has its own nested subclass, which also says how a bubble
    asks its owner to delete it (releaseFromOwner). The bubble ignores the mouse. */
class HelpBubbleComponent : public juce::BubbleComponent,
                            public juce::Timer
{
public:
    static constexpr float defaultFontHeight = 24.0f;
    static constexpr int distanceFromOwner = 15;
    static constexpr int arrowLength = 10;

    explicit HelpBubbleComponent (juce::Component* owner);
    ~HelpBubbleComponent() override;

    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics& g, int width, int height) override;

    /** The bubble's own timer is not started by anything in the product; when it runs,
        a tick asks the owner to delete the bubble. */
    void timerCallback() override;

    juce::Component* owner = nullptr;
    juce::Font font { defaultFontHeight };
    juce::String text;

protected:
    /** Resets the owner's pointer to this bubble, which deletes it. */
    virtual void releaseFromOwner() = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpBubbleComponent)
};

namespace helpbubble
{
/** Size of a text box for `text` in `font`: the text's width rounded up plus 18 px, by
    1.6 font heights (truncated). Used for bubble contents and the knobs' typed-entry field. */
void getTextBoxSize (const juce::Font& font, const juce::String& text, int& width, int& height);

/** Puts a freshly made bubble on screen: as a child of `parent` (on top) when there is
    one, otherwise as a desktop window without title bar; then makes it visible. */
void attach (juce::Component& bubble, juce::Component* parent);

/** Sets the text and points the bubble at its owner (15 px away, 10 px arrow). */
void pointAtOwner (HelpBubbleComponent& bubble, juce::Component& owner, const juce::String& text);
} // namespace helpbubble
} // namespace orvanta
