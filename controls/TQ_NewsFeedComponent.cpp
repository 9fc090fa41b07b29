#include "controls/TQ_NewsFeedComponent.h"

#include "controls/BrowserLink.h"
#include "controls/PluginFonts.h"

namespace orvanta
{
namespace
{
const juce::Colour badgeFill (0xffb22c2c);
const juce::Colour readEntryText (0xffacacac);
const juce::Colour starFill (0xffc8c842);
const juce::Colour unreadDotFill (0xff42a2c8);

/** The bell's own icon typeface: made from the embedded icon font once per process and
    shared by every newsfeed button. */
juce::Typeface::Ptr newsIconTypeface()
{
    static const juce::Typeface::Ptr face = fonts::createIconTypeface();
    return face;
}

/** A 15 x 15 five-pointed star, first point straight up: an entry for this plug-in. */
juce::Image starIcon()
{
    const int size = 15;
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);

    juce::Path star;
    star.addStar ({ (float) size * 0.5f, (float) size * 0.5f }, 5, 0.2f * (float) size, 0.45f * (float) size, 0.0f);
    g.setColour (starFill);
    g.fillPath (star);
    return image;
}

/** An 8 x 8 dot: an unread general entry. */
juce::Image unreadDotIcon()
{
    const int size = 8;
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    g.setColour (unreadDotFill);
    g.fillEllipse (0.0f, 0.0f, (float) size, (float) size);
    return image;
}

const NewsReadState* findReadState (const juce::Array<NewsReadState>& states, int newsID)
{
    for (const auto& state : states)
        if (state.newsID == newsID)
            return &state;

    return nullptr;
}
} // namespace

//==============================================================================
TQ_NewsFeedComponent::newsHelpPopupDisplayComponent::newsHelpPopupDisplayComponent (TQ_NewsFeedComponent* ownerButton)
    : HelpBubbleComponent (ownerButton)
{
}

void TQ_NewsFeedComponent::newsHelpPopupDisplayComponent::releaseFromOwner()
{
    if (auto* button = dynamic_cast<TQ_NewsFeedComponent*> (owner))
        button->helpBubble.reset();
}

//==============================================================================
TQ_NewsFeedComponent::notificationIcon::notificationIcon() = default;
TQ_NewsFeedComponent::notificationIcon::~notificationIcon() = default;

void TQ_NewsFeedComponent::notificationIcon::paint (juce::Graphics& g)
{
    if (count <= 0)
        return;

    g.setColour (badgeFill);
    g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2), (float) juce::jmax (0, getHeight() - 2),
                            4.0f);

    g.setColour (juce::Colours::white);
    g.drawFittedText (juce::String (count), 3, 3, getWidth() - 6, getHeight() - 6, juce::Justification::centred, 1);
}

void TQ_NewsFeedComponent::notificationIcon::resized()
{
}

//==============================================================================
TQ_NewsFeedComponent::TQ_NewsFeedComponent (juce::Colour colour)
    : iconColour (colour),
      iconTypeface (newsIconTypeface())
{
    addAndMakeVisible (badge);
}

TQ_NewsFeedComponent::~TQ_NewsFeedComponent()
{
    stopTimer();
    helpBubble.reset();

    // An open news menu draws with the window's look-and-feel, which goes soon after this
    // button: close it now (its result is dropped).
    if (newsMenuOpen)
        juce::PopupMenu::dismissAllActiveMenus();
}

int TQ_NewsFeedComponent::getPendingTimerMs() const noexcept
{
    return isTimerRunning() ? getTimerInterval() : 0;
}

void TQ_NewsFeedComponent::paint (juce::Graphics& g)
{
    g.setFont (juce::Font (iconTypeface).withHeight ((float) glyphFontSize));
    g.setColour (iconColour);
    g.drawFittedText (juce::String::charToString (bellGlyph), getLocalBounds(), juce::Justification::centred, 1);
}

void TQ_NewsFeedComponent::resized()
{
    const int w = getWidth();
    badge.setBounds (w / 2, 4, w / 3, w / 3);
}

//==============================================================================
void TQ_NewsFeedComponent::mouseEnter (const juce::MouseEvent&)
{
    // The open news menu is modal: it makes the class library send the bell an exit when it
    // opens and an enter when it closes with the pointer on the bell. That enter is no new
    // hover and must not cut the countdown short.
    if (timerPurpose == menuCountdown && isTimerRunning())
        return;

    if (helpBubbleEnabled)
    {
        timerPurpose = hoverHelp;
        startTimer (helpDelayMs);
    }
}

void TQ_NewsFeedComponent::mouseExit (const juce::MouseEvent&)
{
    // Leaving the bell also stops the menu countdown: the menu only counts as looked at
    // while the pointer stays on the bell. The exit that the opening menu itself causes can
    // arrive after the countdown has started (the class library delivers it asynchronously);
    // the pointer is then still over the bell, and the countdown goes on.
    if (helpBubbleEnabled && timerPurpose == menuCountdown && isTimerRunning()
        && isShowing() && getScreenBounds().contains (juce::Desktop::getMousePosition()))
    {
        helpBubble.reset();
        return;
    }

    if (helpBubbleEnabled)
    {
        helpBubble.reset();
        stopTimer();
    }
}

void TQ_NewsFeedComponent::mouseDown (const juce::MouseEvent&)
{
    if (helpBubbleEnabled)
        helpBubble.reset();   // the timer keeps running

    auto menu = createNewsMenu();

    menuLinks.clearQuick();

    for (const auto& item : newsItems)
        menuLinks.add (item.url);

    if (menuPresenter != nullptr)
    {
        menuPresenter (menu);
    }
    else
    {
        newsMenuOpen = true;
        menu.setLookAndFeel (&getLookAndFeel());
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withStandardItemHeight (menuItemHeight),
                            juce::ModalCallbackFunction::forComponent (newsMenuResult, this));
    }

    timerPurpose = menuCountdown;
    startTimer (menuViewedDelayMs);
}

void TQ_NewsFeedComponent::timerCallback()
{
    if (timerPurpose == hoverHelp)
    {
        if (helpBubbleEnabled)
        {
            helpBubble = std::make_unique<newsHelpPopupDisplayComponent> (this);
            helpbubble::attach (*helpBubble, helpBubbleParent.getComponent());
        }

        if (helpBubble != nullptr)
            helpbubble::pointAtOwner (*helpBubble, *this, helpText);
    }
    else if (timerPurpose == menuCountdown)
    {
        menuViewed = true;
    }

    timerPurpose = noTimer;
    stopTimer();
}

//==============================================================================
juce::PopupMenu TQ_NewsFeedComponent::createNewsMenu() const
{
    juce::PopupMenu menu;

    if (newsItems.isEmpty())
    {
        menu.addItem (1, noNewsText, true);
        return menu;
    }

    for (int i = 0; i < newsItems.size(); ++i)
    {
        const auto& item = newsItems.getReference (i);
        const auto* state = findReadState (readStates, item.newsID);

        if (state != nullptr && state->newsRead && ! item.isForThisPlugin)
        {
            // A general entry already read: grey, no icon.
            juce::PopupMenu::Item entry (item.title);
            entry.itemID = i + 1;
            entry.colour = readEntryText;
            menu.addItem (std::move (entry));
        }
        else
        {
            menu.addItem (i + 1, item.title, true, false, item.isForThisPlugin ? starIcon() : unreadDotIcon());
        }
    }

    return menu;
}

void TQ_NewsFeedComponent::newsMenuResult (int result, TQ_NewsFeedComponent* button)
{
    if (button != nullptr)
        button->openChosenLink (result);
}

void TQ_NewsFeedComponent::openChosenLink (int result)
{
    newsMenuOpen = false;

    // 0 (dismissed), "No news to display" and anything beyond the entries do nothing.
    if (result < 1 || result > menuLinks.size())
        return;

    const auto link = menuLinks[result - 1];

    // Links come from the network: only web addresses are opened.
    if (! browser::isWebAddress (link))
        return;

    if (linkOpener != nullptr)
        linkOpener (link);
    else
        browser::openWebAddress (link);
}
} // namespace orvanta
