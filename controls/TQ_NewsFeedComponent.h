#pragma once

#include "controls/HelpBubble.h"
#include "services/NewsItem.h"

#include <functional>
#include <memory>

namespace orvanta
{
/** The bell in the top corner of the main window: a bell glyph with a red badge showing the
    number of unread news entries. A click opens the news menu (one item per entry, marked by
    kind and read state; choosing one opens its link in the browser); resting on the bell
    shows the help text; two seconds after the menu opened, with the pointer still on the
    bell, `menuViewed` goes up. The button holds no newsfeed logic: the window's refresh
    copies the entries, the read states and the count in and reacts to `menuViewed`.

    One timer serves both delays; `timerPurpose` says which one runs (0 none, 1 the menu
    countdown, 2 the hover help). Leaving the bell stops either; the exit and enter that the
    modal menu itself causes when it opens and closes do not end the countdown. */
class TQ_NewsFeedComponent : public juce::Component,
                             private juce::Timer
{
public:
    class newsHelpPopupDisplayComponent : public HelpBubbleComponent
    {
    public:
        explicit newsHelpPopupDisplayComponent (TQ_NewsFeedComponent* owner);

    private:
        void releaseFromOwner() override;
    };

    /** The unread badge: a red rounded box with the count in white; nothing when the count
        is 0 or less. */
    class notificationIcon : public juce::Component
    {
    public:
        notificationIcon();
        ~notificationIcon() override;

        void paint (juce::Graphics&) override;
        void resized() override;

        juce::int32 count = 0;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (notificationIcon)
    };

    static constexpr int helpDelayMs = 500;
    static constexpr int menuViewedDelayMs = 2000;
    static constexpr int menuItemHeight = 40;
    static constexpr juce::juce_wchar bellGlyph = 0xf0a2;
    static constexpr const char* noNewsText = "No news to display";

    enum TimerPurpose : juce::int32
    {
        noTimer = 0,
        menuCountdown = 1,
        hoverHelp = 2
    };

    explicit TQ_NewsFeedComponent (juce::Colour iconColour);
    ~TQ_NewsFeedComponent() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** One tick of the shared timer: the menu countdown raises `menuViewed`, the hover delay
        shows the help bubble; either way the timer then stops. Public so that a tick can be
        run without waiting for it. */
    void timerCallback() override;

    /** The news menu for the entries and read states held now (see the class comment). */
    juce::PopupMenu createNewsMenu() const;

    /** The result of a news menu opened for `button`; dropped when the button is gone. */
    static void newsMenuResult (int result, TQ_NewsFeedComponent* button);

    /** The period of the running timer in ms, or 0 while it is stopped. */
    int getPendingTimerMs() const noexcept;

    juce::Array<NewsItem> newsItems;
    juce::Array<NewsReadState> readStates;
    juce::Colour iconColour;
    juce::int32 timerPurpose = noTimer;
    juce::String helpText;
    bool menuViewed = false;
    std::unique_ptr<newsHelpPopupDisplayComponent> helpBubble;
    juce::Component::SafePointer<juce::Component> helpBubbleParent;
    bool helpBubbleEnabled = false;
    juce::int32 glyphFontSize = 12;
    notificationIcon badge;

    /** Seams for tests; both are empty in the product. `menuPresenter`, when set, receives
        the news menu in place of showing it (the countdown starts all the same);
        `linkOpener`, when set, receives a chosen link in place of the browser. Only web
        addresses ever reach either the browser or `linkOpener`. */
    std::function<void (juce::PopupMenu&)> menuPresenter;
    std::function<void (const juce::String&)> linkOpener;

private:
    void openChosenLink (int result);

    /** The links of the menu last opened, by item id - 1, so that a result opens the link of
        the item the user saw even when the entries were replaced while the menu was open. */
    juce::StringArray menuLinks;
    bool newsMenuOpen = false;

    juce::Typeface::Ptr iconTypeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_NewsFeedComponent)
};
} // namespace orvanta
