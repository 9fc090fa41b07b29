/*
 * Tests the news bell button and the browser-link helpers. NewsButtonHost stands in for the main
 * window: it owns the look-and-feel and the button, and it replaces the button's menuPresenter and
 * linkOpener with lambdas that only record. That lets clicks, hovers and timer ticks be driven by
 * direct calls, with no real popup or browser. viewOf reduces a built menu to ItemView records for
 * comparison. The last test runs the real opener after putting a recording xdg-open script first
 * on PATH.
 */
#include "ControlTestSupport.h"

#include "controls/BrowserLink.h"
#include "controls/PluginLookAndFeel.h"
#include "controls/TQ_NewsFeedComponent.h"

#include <cstdlib>

using namespace controltest;
using orvanta::TQ_NewsFeedComponent;

namespace
{
const juce::Colour bellColour (0xffebecec);

// Builds a news entry whose link defaults to one fixed https address.
NewsItem entry (int id, const juce::String& title, bool forThisPlugin, const juce::String& url = "https://news.example/item")
{
    NewsItem item;
    item.newsID = id;
    item.title = title;
    item.url = url;
    item.isForThisPlugin = forThisPlugin;
    return item;
}

NewsReadState readState (int id, bool read, bool forThisPlugin = false)
{
    return { id, read, forThisPlugin };
}

/** The main window as the button sees it: the plug-in's look-and-feel, the bell at its
    place with help on, and a news menu that is recorded instead of shown. */
struct NewsButtonHost : public juce::Component
{
    NewsButtonHost()
    {
        // The button and its help bubble reach this look-and-feel through the parent chain; the
        // help bubble test checks that the bubble gets it.
        setLookAndFeel (&lookAndFeel);
        setSize (400, 300);
        addAndMakeVisible (button);
        button.setBounds (160, 4, 80, 80);
        button.helpBubbleEnabled = true;
        // With this set, the help bubble is added to the host rather than to the button, and the
        // bubble test checks that parent.
        button.helpBubbleParent = this;
        button.helpText = "News";
        button.glyphFontSize = 24;
        // Each menu the button would show is copied into shownMenus, so the size of shownMenus
        // counts the clicks that opened a menu.
        button.menuPresenter = [this] (juce::PopupMenu& menu) { shownMenus.push_back (menu); };
        button.linkOpener = [this] (const juce::String& link) { openedLinks.add (link); };
    }

    ~NewsButtonHost() override
    {
        // The bubble is a child of the host, so it is destroyed while the host still exists, and
        // both are gone before the look-and-feel pointer is cleared.
        removeChildComponent (&button);
        button.helpBubble.reset();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff171819)); }

    void down()  { button.mouseDown (centreEvent (button)); }
    void enter() { button.mouseEnter (centreEvent (button)); }
    void exit()  { button.mouseExit (centreEvent (button)); }

    // Declared before the button, so the look-and-feel is constructed first and destroyed last.
    pluginLookAndFeel lookAndFeel;
    TQ_NewsFeedComponent button { bellColour };
    std::vector<juce::PopupMenu> shownMenus;
    juce::StringArray openedLinks;
};

struct ItemView
{
    int id;
    juce::String text;
    // greyed is true only when the item's colour equals 0xffacacac exactly.
    bool enabled, greyed;
    int iconWidth;                 // 0: no icon
    juce::Colour iconCentre;       // pixel at the icon's centre
};

std::vector<ItemView> viewOf (const juce::PopupMenu& menu)
{
    std::vector<ItemView> items;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        ItemView view { item.itemID, item.text, item.isEnabled, item.colour == juce::Colour (0xffacacac), 0, {} };

        // An item without an icon, or with an icon that is not a DrawableImage, keeps iconWidth 0
        // and an empty centre colour.
        if (auto* picture = dynamic_cast<juce::DrawableImage*> (item.image.get()))
        {
            const auto image = picture->getImage();
            view.iconWidth = image.getWidth();
            // The centre pixel of a 15 px icon is (7, 7), and of an 8 px icon (4, 4).
            view.iconCentre = image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
            EXPECT_EQ (image.getWidth(), image.getHeight());
            EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "cleared around the mark";
        }

        items.push_back (view);
    }

    return items;
}

int countPixels (const juce::Image& image, const std::function<bool (juce::Colour)>& matches)
{
    int n = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += matches (image.getPixelAt (x, y)) ? 1 : 0;

    return n;
}
} // namespace

TEST (NewsFeedButtonTest, MenuMarksEntriesByKindAndReadState)
{
    TQ_NewsFeedComponent button (bellColour);
    const juce::Colour star (0xffc8c842), dot (0xff42a2c8);

    button.newsItems = {
        entry (10, "Read general", false),
        entry (11, "Unread general", false),
        entry (12, "Unknown general", false),   // not in the read states: unread
        entry (13, "Read own", true),
        entry (14, "Unread own", true),
        entry (15, "First state wins", false),
    };
    // Entry 12 has no read state, and entry 15 has two, unread first and then read. The expected
    // dot on entry 15 shows that the first matching state decides.
    button.readStates = {
        readState (10, true), readState (11, false), readState (13, true, true), readState (14, false, true),
        readState (15, false), readState (15, true),
    };

    const auto items = viewOf (button.createNewsMenu());
    ASSERT_EQ (items.size(), 6u);

    // A read general entry is greyed and has no icon. An unread or unknown general entry gets an 8
    // px dot. An entry for this plug-in gets a 15 px star whether it has been read or not.
    const struct
    {
        bool greyed;
        int iconWidth;
        juce::Colour iconCentre;
    } expected[] = {
        { true, 0, {} },
        { false, 8, dot },
        { false, 8, dot },
        { false, 15, star },   // an entry for this plug-in keeps its star once read
        { false, 15, star },
        { false, 8, dot },
    };

    for (size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE (items[i].text);
        // Menu IDs are positions counted from 1, not the entries' newsID values (10 to 15), and
        // the text is read back through the same position.
        EXPECT_EQ (items[i].id, (int) i + 1);
        EXPECT_EQ (items[i].text, button.newsItems[(int) i].title);
        EXPECT_TRUE (items[i].enabled);
        EXPECT_EQ (items[i].greyed, expected[i].greyed);
        EXPECT_EQ (items[i].iconWidth, expected[i].iconWidth);

        if (expected[i].iconWidth > 0)
        {
            EXPECT_EQ (items[i].iconCentre, expected[i].iconCentre);
        }
    }

    button.newsItems.clear();
    // With no entries, the menu holds one enabled placeholder item with ID 1 and no icon.
    const auto empty = viewOf (button.createNewsMenu());
    ASSERT_EQ (empty.size(), 1u);
    EXPECT_EQ (empty[0].id, 1);
    EXPECT_EQ (empty[0].text, "No news to display");
    EXPECT_TRUE (empty[0].enabled);
    EXPECT_EQ (empty[0].iconWidth, 0);
}

TEST (NewsFeedButtonTest, StarPointsUpAndFillsThePartsOfItsRadii)
{
    TQ_NewsFeedComponent button (bellColour);
    button.newsItems = { entry (1, "Own", true) };
    const auto menu = button.createNewsMenu();
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    const auto image = dynamic_cast<juce::DrawableImage*> (it.getItem().image.get())->getImage();

    // Outer radius 0.45 x 15 = 6.75 around (7.5, 7.5): the top point reaches row 1, the
    // bottom between two points leaves the bottom rows clear.
    EXPECT_GT (image.getPixelAt (7, 1).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (7, 14).getAlpha(), 0);
    // The star's centre is exactly the star colour.
    EXPECT_EQ (image.getPixelAt (7, 7), juce::Colour (0xffc8c842));
}

TEST (NewsFeedButtonTest, ChosenEntryOpensOnlyWebLinks)
{
    NewsButtonHost host;
    host.button.newsItems = {
        entry (1, "https", false, "https://news.example/a?utm_source=x&utm_medium=newsfeed"),
        entry (2, "http", false, "http://news.example/b"),
        entry (3, "upper case", false, "HTTPS://NEWS.EXAMPLE/C"),
        entry (4, "script", false, "javascript:alert(1)"),
        entry (5, "file", false, "file:///etc/passwd"),
        entry (6, "empty", false, ""),
        entry (7, "no host", false, "https:///path"),
        entry (8, "leading blank", false, " https://news.example/d"),
        entry (9, "mail", false, "mailto:someone@news.example"),
        entry (10, "shell text", false, "https://news.example/e?q=$(id)`id`\""),
    };
    // The click builds and records the menu, so the results below refer to the ten entries it
    // lists.
    host.down();
    ASSERT_EQ (host.shownMenus.size(), 1u);

    // The results run from 0 to 11. Result 0 and result 11, which lies past the last entry, must
    // open nothing. Of results 1 to 10, only the four http or https links that have a host and no
    // leading blank are opened, and entry 10 goes through with its shell characters untouched.
    for (int result = 0; result <= host.button.newsItems.size() + 1; ++result)
        TQ_NewsFeedComponent::newsMenuResult (result, &host.button);

    EXPECT_EQ (host.openedLinks, juce::StringArray ({ "https://news.example/a?utm_source=x&utm_medium=newsfeed",
                                                      "http://news.example/b", "HTTPS://NEWS.EXAMPLE/C",
                                                      "https://news.example/e?q=$(id)`id`\"" }));

    host.openedLinks.clear();
    // newsMenuResult is static and gets the button as a pointer, so a null pointer must open
    // nothing.
    TQ_NewsFeedComponent::newsMenuResult (1, nullptr);   // the button is gone
    EXPECT_TRUE (host.openedLinks.isEmpty());
}

TEST (NewsFeedButtonTest, ResultOpensTheLinkOfTheItemShownEvenWhenEntriesArriveMeanwhile)
{
    NewsButtonHost host;

    // Opened before the news arrived: "No news to display" must not open the first entry.
    host.down();
    host.button.newsItems = { entry (1, "arrived", false, "https://news.example/arrived") };
    TQ_NewsFeedComponent::newsMenuResult (1, &host.button);
    EXPECT_TRUE (host.openedLinks.isEmpty());

    // This second click builds its menu from the "arrived" list. Replacing the list afterwards
    // does not change what result 1 opens, because the result is resolved against the entries that
    // were shown.
    host.down();
    host.button.newsItems = { entry (2, "replaced", false, "https://news.example/replaced") };
    TQ_NewsFeedComponent::newsMenuResult (1, &host.button);
    EXPECT_EQ (host.openedLinks, juce::StringArray ("https://news.example/arrived"));
}

TEST (NewsFeedButtonTest, MenuCountsAsViewedOnlyWhenTheCountdownRunsOut)
{
    enum Event { enter, exitButton, down, tick };

    struct Step
    {
        Event event;
        // purpose and pendingMs are the expected timerPurpose and pending interval, with 0 meaning
        // no timer. In the table, 1 goes with 2000 ms after a click and 2 goes with 500 ms after
        // an enter with help on. viewed and bubble are the expected menuViewed flag and whether a
        // help bubble exists.
        int purpose, pendingMs;
        bool viewed, bubble;
    };

    struct Case
    {
        const char* name;
        bool helpEnabled;
        std::vector<Step> steps;
    };

    // Tracing the third case: enter starts a 500 ms help timer (purpose 2); the tick shows the
    // bubble and leaves no timer; the click removes the bubble and starts the 2000 ms menu timer
    // (purpose 1); the next tick sets menuViewed; and the exit leaves menuViewed set. An exit
    // during the menu countdown cancels it with help on, but with help off the countdown keeps
    // running.
    const Case cases[] = {
        { "menu, countdown runs out", true, { { down, 1, 2000, false, false }, { tick, 0, 0, true, false } } },
        { "menu, pointer leaves first", true, { { down, 1, 2000, false, false }, { exitButton, 1, 0, false, false } } },
        { "help, then menu, then countdown",
          true,
          { { enter, 2, 500, false, false },
            { tick, 0, 0, false, true },
            { down, 1, 2000, false, false },
            { tick, 0, 0, true, false },
            { exitButton, 0, 0, true, false } } },
        { "click while the help delay runs", true, { { enter, 2, 500, false, false }, { down, 1, 2000, false, false } } },
        { "menu closes with the pointer on the bell",   // the menu's modal state gives an exit, then an enter
          true,
          { { enter, 2, 500, false, false },
            { down, 1, 2000, false, false },
            { enter, 1, 2000, false, false },
            { tick, 0, 0, true, false },
            { enter, 2, 500, true, false } } },
        { "leaving before the help shows", true, { { enter, 2, 500, false, false }, { exitButton, 2, 0, false, false } } },
        { "help off: only the menu countdown",
          false,
          { { enter, 0, 0, false, false },
            { down, 1, 2000, false, false },
            { exitButton, 1, 2000, false, false },
            { tick, 0, 0, true, false } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh host for each case keeps timer state and flags from carrying over between cases.
        NewsButtonHost host;
        host.button.helpBubbleEnabled = c.helpEnabled;

        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const auto& s = c.steps[i];
            SCOPED_TRACE ("step " + juce::String ((int) i));

            switch (s.event)
            {
                case enter:      host.enter(); break;
                case exitButton: host.exit(); break;
                case down:       host.down(); break;
                // Calling timerCallback directly stands for the timer firing, so no case waits in
                // real time.
                case tick:       host.button.timerCallback(); break;
            }

            EXPECT_EQ (host.button.timerPurpose, s.purpose);
            EXPECT_EQ (host.button.getPendingTimerMs(), s.pendingMs);
            EXPECT_EQ (host.button.menuViewed, s.viewed);
            EXPECT_EQ (host.button.helpBubble != nullptr, s.bubble);
        }
    }
}

TEST (NewsFeedButtonTest, HelpBubbleShowsNewsBelowTheBellInTheWindow)
{
    NewsButtonHost host;
    host.enter();
    host.button.timerCallback();

    auto* bubble = host.button.helpBubble.get();
    ASSERT_NE (bubble, nullptr);
    EXPECT_EQ (bubble->getParentComponent(), &host);
    EXPECT_EQ (bubble->text, "News");
    EXPECT_EQ (&bubble->getLookAndFeel(), &host.lookAndFeel);

    int w = 0, h = 0;
    bubble->getContentSize (w, h);
    // The width is the rounded-up width of "News" in a 24 px font plus 18, and the height is a
    // fixed 38.
    EXPECT_EQ (w, (int) std::ceil (juce::Font (24.0f).getStringWidthFloat ("News")) + 18);
    EXPECT_EQ (h, 38);
    // The button's bottom is 84, so the bubble's top is at 79 and overlaps the bell by 5 px.
    EXPECT_EQ (bubble->getY(), host.button.getBottom() - 5) << "below the bell";
    EXPECT_NEAR (bubble->getBounds().getCentreX(), host.button.getBounds().getCentreX(), 1);

    host.down();
    EXPECT_EQ (host.button.helpBubble, nullptr) << "a click removes the bubble";
}

TEST (NewsFeedButtonTest, BadgeSitsOverTheBellAndShowsPositiveCounts)
{
    TQ_NewsFeedComponent button (bellColour);

    // In both sizes the badge's left edge is at half the button's width and its top is 4 px down;
    // it is 26 px square at width 80 and 16 px square at width 50.
    for (const auto& [width, expected] : { std::pair { 80, juce::Rectangle<int> (40, 4, 26, 26) },
                                           std::pair { 50, juce::Rectangle<int> (25, 4, 16, 16) } })
    {
        button.setSize (width, width);
        EXPECT_EQ (button.badge.getBounds(), expected);
    }

    button.setSize (80, 80);
    auto shotFor = [&] (int count)
    {
        button.badge.count = count;
        return button.badge.createComponentSnapshot (button.badge.getLocalBounds(), false, 1.0f);
    };

    const auto isRed = [] (juce::Colour c) { return c == juce::Colour (0xffb22c2c); };
    const auto isWhitish = [] (juce::Colour c) { return c.getAlpha() == 255 && c.getRed() > 200 && c.getGreen() > 150; };

    for (int count : { 0, -3 })
        EXPECT_EQ (countPixels (shotFor (count), [] (juce::Colour c) { return c.getAlpha() > 0; }), 0) << count;

    const auto twelve = shotFor (12);
    EXPECT_EQ (twelve.getPixelAt (0, 0).getAlpha(), 0) << "1 px clear border";
    EXPECT_TRUE (isRed (twelve.getPixelAt (2, 13)));
    EXPECT_GT (countPixels (twelve.getClippedImage ({ 3, 3, 20, 20 }), isWhitish), 0);
    // The three leftmost columns hold no whitish pixels, so the digits stay at least 3 px inside
    // the badge.
    EXPECT_EQ (countPixels (twelve.getClippedImage ({ 0, 0, 3, 26 }), isWhitish), 0) << "text kept inside by 3 px";

    const auto one = shotFor (1);
    EXPECT_LT (countPixels (one, isWhitish), countPixels (twelve, isWhitish)) << "two digits draw more than one";
}

TEST (NewsFeedButtonTest, BellIsDrawnCentredInItsColourAtTheGlyphSize)
{
    const juce::Colour colour (0xff20c040);
    TQ_NewsFeedComponent button (colour);
    button.setSize (80, 80);
    // The badge is hidden so that only the bell's pixels are counted.
    button.badge.setVisible (false);

    auto inkOf = [&] (int glyphSize, juce::Rectangle<int>& inkBounds)
    {
        button.glyphFontSize = glyphSize;
        const auto shot = button.createComponentSnapshot (button.getLocalBounds(), false, 1.0f);
        int ink = 0;
        inkBounds = {};

        for (int y = 0; y < shot.getHeight(); ++y)
            for (int x = 0; x < shot.getWidth(); ++x)
                if (const auto c = shot.getPixelAt (x, y); c.getAlpha() > 128)
                {
                    if (c.getAlpha() == 255)
                    {
                        EXPECT_EQ (c, colour);
                    }

                    ++ink;
                    inkBounds = inkBounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                    : inkBounds.getUnion ({ x, y, 1, 1 });
                }

        return ink;
    };

    juce::Rectangle<int> small, large;
    const auto smallInk = inkOf (12, small);
    const auto largeInk = inkOf (24, large);

    EXPECT_GT (smallInk, 10) << "the icon font has the bell";
    // Doubling the glyph size should roughly quadruple the inked area, so more than twice the ink
    // is expected.
    EXPECT_GT (largeInk, 2 * smallInk);
    // The ink is centred near (40, 40) in the 80 x 80 button, and a 24 px glyph's ink is at most
    // 24 px tall.
    EXPECT_NEAR (large.getCentreX(), 40, 3);
    EXPECT_NEAR (large.getCentreY(), 40, 4);
    EXPECT_LE (large.getHeight(), 24);
}

TEST (NewsFeedButtonTest, BrowserLinkAcceptsOnlyWebAddresses)
{
    const struct
    {
        const char* link;
        bool accepted;
    } cases[] = {
        { "https://orvanta.example/news/1", true },
        { "http://orvanta.example", true },
        { "HtTpS://orvanta.example/x?a=1&b=2#top", true },
        { "https://user@orvanta.example/", true },
        { "https://orvanta.example:8443/", true },
        { "", false },
        { "javascript:alert(document.cookie)", false },
        { "file:///etc/passwd", false },
        { "ftp://orvanta.example/", false },
        { "mailto:news@orvanta.example", false },
        { "//orvanta.example/", false },
        { "https://", false },
        { "https:///etc/passwd", false },
        { "https://user@/", false },
        { "https://:80/", false },
        { " https://orvanta.example/", false },
        { "https://orvanta.example/a b", false },
        { "https://orvanta.example/\n--help", false },
        { "https://orvanta.example/\x7f", false },
    };

    // An address is accepted only with an http or https scheme in any letter case and a non-empty
    // host. User info and a port are allowed. A missing scheme, a missing host, a leading blank, a
    // space, a newline or a 0x7f character inside makes isWebAddress refuse it.
    for (const auto& c : cases)
        EXPECT_EQ (orvanta::browser::isWebAddress (c.link), c.accepted) << c.link;

    // Refused addresses are never handed to a browser.
    EXPECT_FALSE (orvanta::browser::openWebAddress ("javascript:alert(1)"));
}

TEST (NewsFeedButtonTest, BrowserGetsTheLinkAsOneArgumentWithoutAShell)
{
    // A stand-in browser opener first on the PATH records what it was given.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("opener", "", false);
    ASSERT_TRUE (folder.createDirectory());
    const auto record = folder.getChildFile ("argument.txt");
    const auto opener = folder.getChildFile ("xdg-open");
    // The script writes "$#|$1" to a .part file and then renames it, so the record appears only
    // once it is complete, and pumpUntil waits for it to exist.
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record.getFullPathName() + ".part'\n"
                                         "mv '" + record.getFullPathName() + ".part' '" + record.getFullPathName() + "'\n",
                                         false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));

    // PATH is saved here and restored right after the call, so the script is found only for this
    // one launch.
    const juce::String oldPath (std::getenv ("PATH"));
    setenv ("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);

    const auto marker = folder.getChildFile ("ran");
    // The link carries $( ), backticks, ${IFS} and quotes. If it passed through a shell, touch
    // would create the marker file.
    const auto link = "https://news.example/a?x=1&y=2;$(touch${IFS}" + marker.getFullPathName() + ")`touch${IFS}"
                      + marker.getFullPathName() + "`\"'";
    ASSERT_TRUE (orvanta::browser::isWebAddress (link));
    const bool started = orvanta::browser::openWebAddress (link);
    setenv ("PATH", oldPath.toRawUTF8(), 1);

    EXPECT_TRUE (started);
    EXPECT_TRUE (pumpUntil ([&] { return record.existsAsFile(); }, 10000));
    // "1|" followed by the unchanged link shows that exactly one argument arrived, byte for byte.
    EXPECT_EQ (record.loadFileAsString(), "1|" + link);
    EXPECT_FALSE (marker.exists()) << "nothing in the link was run";

    folder.deleteRecursively();
}
