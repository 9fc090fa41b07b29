#pragma once

#include "controls/TQ_TextButton.h"

#include <memory>

namespace orvanta
{
/** The about panel: a rounded dark box with the maker's logo, the product name, the version
    and build texts, a short description with credits and a support line, a footer notice
    and a close button "x" that hides the panel's parent (the about overlay). */
class TQ_AboutGUI : public juce::Component,
                    public juce::Button::Listener
{
public:
    static constexpr const char* buildIdentifier = "b0040.4bb05cb";
    static constexpr const char* frameworkVersion = "b0652.19eba27";

    TQ_AboutGUI();
    ~TQ_AboutGUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    /** Sets the texts of the four labels (the constructor already has; calling it again
        changes nothing). */
    void setAboutTexts();

    /** "v1.4", the build identifier in parentheses and the framework version line. */
    static juce::String versionText();

    /** The description: what the product is, who made it, where the terms and support are. */
    static juce::String descriptionText();

    static juce::String footerText();

    juce::Label contentLabel;
    juce::Label titleLabel;
    juce::Label versionLabel;
    juce::Label footerLabel;
    std::unique_ptr<TQ_TextButton> closeButton;

private:
    juce::Image logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_AboutGUI)
};

/** The about box as the main window shows it: a translucent dark layer over the whole window
    with the panel centred on it. The window adds it last and hidden, the layout makes it
    cover the window, the main menu's "About" shows it and the panel's "x" hides it. Clicks
    on the dark layer go nowhere. */
class TQ_NewAboutComponent : public juce::Component
{
public:
    TQ_NewAboutComponent();
    ~TQ_NewAboutComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    TQ_AboutGUI aboutPanel;
    juce::int32 panelWidth = 570;
    juce::int32 panelHeight = 680;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_NewAboutComponent)
};
} // namespace orvanta
