/*
 * Tests the about box, a TQ_AboutGUI panel held by a TQ_NewAboutComponent overlay. Each test
 * builds an AboutBoxHost, which gives the overlay a 2264 x 802 parent with the plug-in's
 * look-and-feel, and checks the panel's label texts, fonts and colours, its layout and centring,
 * closing and reopening, and painted pixels. Pixel checks take snapshots at scale 1, so pixel
 * coordinates equal each component's own coordinates.
 */
#include "ControlTestSupport.h"

#include "controls/PluginLookAndFeel.h"
#include "controls/PluginPictures.h"
#include "controls/TQ_AboutGUI.h"

using namespace controltest;
using orvanta::TQ_AboutGUI;
using orvanta::TQ_NewAboutComponent;

namespace
{
// The panel's own fill. Test pixels are compared against it directly and blended under the logo to
// predict the logo's pixels.
const juce::Colour panelFill (0xff393a3c);

/** The main window as far as the about box sees it: the design size, the plug-in's
    look-and-feel and the overlay added last and hidden, covering the whole window. */
struct AboutBoxHost : public juce::Component
{
    // The overlay is added hidden with the window's full bounds, so every test starts with it
    // invisible, and the centring checks measure against 2264 x 802.
    AboutBoxHost()
    {
        setLookAndFeel (&lookAndFeel);
        setSize (2264, 802);
        addChildComponent (overlay);
        overlay.setBounds (getLocalBounds());
    }

    // The overlay is removed and the look-and-feel cleared before the members are destroyed. This
    // keeps the look-and-feel from being deleted while a component still refers to it.
    ~AboutBoxHost() override
    {
        removeChildComponent (&overlay);
        setLookAndFeel (nullptr);
    }

    // The dark window fill that the overlay's translucent layer is blended over in the painting
    // test.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff171819)); }

    // Declared before the overlay, so it is destroyed after it.
    pluginLookAndFeel lookAndFeel;
    TQ_NewAboutComponent overlay;
};

juce::Image paint (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), false, 1.0f);
}
} // namespace

TEST (AboutBoxTest, LabelsCarryTheirNamesTextsFontsAndColours)
{
    TQ_AboutGUI panel;

    struct Case
    {
        juce::Label* label;
        const char* name;
        float fontHeight;
        bool bold;
        juce::Justification justification;
    };

    const Case cases[] = {
        { &panel.contentLabel, "about_contentBox", 20.0f, false, juce::Justification::centredLeft },
        { &panel.titleLabel, "about_title", 24.0f, true, juce::Justification::centred },
        { &panel.versionLabel, "about_versionLabel", 20.0f, false, juce::Justification::centred },
        { &panel.footerLabel, "about_footerLabel", 20.0f, false, juce::Justification::centred },
    };

    for (const auto& c : cases)
    {
        // The checks run in a loop, so each failure is tagged with the label it came from.
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.label->getName(), c.name);
        EXPECT_EQ (c.label->getFont().getHeight(), c.fontHeight);
        EXPECT_EQ (c.label->getFont().isBold(), c.bold);
        EXPECT_EQ (c.label->getJustificationType(), c.justification);
        EXPECT_EQ (c.label->findColour (juce::Label::textColourId), juce::Colours::white);
        EXPECT_FALSE (c.label->isEditableOnSingleClick() || c.label->isEditableOnDoubleClick());
        EXPECT_TRUE (c.label->isVisible());
        EXPECT_EQ (c.label->getParentComponent(), &panel);
    }

    EXPECT_EQ (panel.titleLabel.getText(), "Lunaport VX417");
    EXPECT_EQ (panel.versionLabel.getText(), "v1.4\r\n(b0040.4bb05cb)\r\nFramework version: b0652.19eba27");
    EXPECT_TRUE (panel.footerLabel.getText().isNotEmpty());

    // Three paragraphs, the first the product's description, separated by empty lines.
    const auto paragraphs = juce::StringArray::fromLines (panel.contentLabel.getText());
    // fromLines splits at every break. Three paragraphs separated by blank lines give five
    // entries: text, empty, text, empty, text.
    ASSERT_EQ (paragraphs.size(), 5);
    EXPECT_EQ (paragraphs[0], "Analog/digital modeled vintage echo reverb.");
    EXPECT_TRUE (paragraphs[1].isEmpty() && paragraphs[3].isEmpty());
    EXPECT_TRUE (paragraphs[2].isNotEmpty() && paragraphs[4].isNotEmpty());
    // After every CR LF pair is removed, any lone CR or LF would still be found and fail this
    // check.
    EXPECT_FALSE (panel.contentLabel.getText().replace ("\r\n", "").containsAnyOf ("\r\n")) << "every break is CR LF";

    auto& close = *panel.closeButton;
    EXPECT_EQ (close.getName(), "about_closeButton");
    EXPECT_EQ (close.getButtonText(), "x");
    EXPECT_EQ (close.buttonLookAndFeel.buttonFont.getHeight(), 24.0f);
    EXPECT_FALSE (close.buttonLookAndFeel.buttonFont.isBold());
    // A transparent fill leaves only the white "x" visible on the panel.
    EXPECT_EQ (close.findColour (juce::TextButton::buttonColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (close.findColour (juce::TextButton::textColourOffId), juce::Colours::white);
    EXPECT_EQ (close.findColour (juce::TextButton::textColourOnId), juce::Colours::white);
}

TEST (AboutBoxTest, PanelIsCentredInTheOverlayAndLaysOutItsChildren)
{
    AboutBoxHost host;
    auto& panel = host.overlay.aboutPanel;

    EXPECT_EQ (host.overlay.panelWidth, 570);
    EXPECT_EQ (host.overlay.panelHeight, 680);
    // Worked example: x = (2264 - 570) / 2 = 847 and y = (802 - 680) / 2 = 61.
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> ((2264 - 570) / 2, (802 - 680) / 2, 570, 680));

    struct Case
    {
        juce::Component* child;
        juce::Rectangle<int> bounds;
    };

    // Bounds are relative to the panel. The close button spans x 520 to 568 of the 570-wide panel.
    const Case cases[] = {
        { &panel.titleLabel, { 0, 100, 570, 30 } },
        { &panel.versionLabel, { 0, 136, 570, 60 } },
        { &panel.contentLabel, { 10, 200, 560, 320 } },
        { &panel.footerLabel, { 0, 640, 570, 30 } },
        { panel.closeButton.get(), { 520, 0, 48, 48 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.child->getBounds(), c.bounds) << c.child->getName();

    // A smaller window keeps the panel's size and centre.
    host.overlay.setBounds (0, 0, 1000, 700);
    // Worked example: (1000 - 570) / 2 = 215 and (700 - 680) / 2 = 10, with the size unchanged.
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (215, 10, 570, 680));
}

TEST (AboutBoxTest, CloseButtonHidesTheOverlayAndShowingAgainKeepsTheTexts)
{
    AboutBoxHost host;
    auto& panel = host.overlay.aboutPanel;
    EXPECT_FALSE (host.overlay.isVisible()) << "built hidden";

    // This is compared after every round, so closing and reopening must never reset or alter a
    // text.
    const auto textsBefore = panel.versionLabel.getText() + panel.contentLabel.getText() + panel.titleLabel.getText();

    // Two rounds show that the overlay can be shown again and closed again after its first close.
    for (int round = 0; round < 2; ++round)
    {
        host.overlay.setVisible (true);   // what "About" in the main menu does

        juce::TextButton other ("other");
        // Any button other than the close button reaching buttonClicked must leave the overlay
        // shown.
        panel.buttonClicked (&other);
        EXPECT_TRUE (host.overlay.isVisible()) << "other buttons are ignored";

        panel.closeButton->triggerClick();
        // The hide may happen only after pending messages run, so the message loop is pumped until
        // it does.
        ASSERT_TRUE (pumpUntil ([&] { return ! host.overlay.isVisible(); }));
        EXPECT_TRUE (panel.isVisible()) << "only the overlay is hidden";
        EXPECT_EQ (panel.versionLabel.getText() + panel.contentLabel.getText() + panel.titleLabel.getText(), textsBefore);
    }
}

TEST (AboutBoxTest, PaintsTheDarkLayerThePanelAndTheLogo)
{
    AboutBoxHost host;
    host.overlay.setVisible (true);
    auto& panel = host.overlay.aboutPanel;

    const auto window = paint (host);
    writeSnapshot (window, "about-box");

    // The layer darkens the window: black at alpha 0x33 over the window's fill.
    EXPECT_EQ (paint (host.overlay).getPixelAt (10, 10), juce::Colour (0x33000000));
    const auto darkened = juce::Colour (0xff171819).overlaidWith (juce::Colour (0x33000000));
    const auto pixel = window.getPixelAt (10, 10);
    // A tolerance of 1 allows for rounding in the blend.
    EXPECT_NEAR (pixel.getRed(), darkened.getRed(), 1);
    EXPECT_NEAR (pixel.getGreen(), darkened.getGreen(), 1);
    EXPECT_NEAR (pixel.getBlue(), darkened.getBlue(), 1);

    const auto shot = paint (panel);
    // Pixel (0, 0) falls outside the rounded corner. Row 340 is half the panel's 680 height, on
    // its left edge.
    EXPECT_EQ (shot.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";
    EXPECT_EQ (shot.getPixelAt (1, 340), juce::Colours::white) << "3 px white outline";
    // x 285 is the panel's horizontal centre. y 580 lies between the content label's bottom at 520
    // and the footer at 640.
    EXPECT_EQ (shot.getPixelAt (285, 580), panelFill);
    EXPECT_EQ (shot.getPixelAt (285, 10), panelFill) << "above the logo";

    // The logo at its own size, centred, 20 px from the top.
    const auto logo = orvanta::pictures::load (orvanta::PictureId::aboutLogo);
    ASSERT_EQ (logo.getWidth(), 165);
    ASSERT_EQ (logo.getHeight(), 32);
    // Worked example: 165 / 2 is the integer 82, so the logo is expected at x 203 to 367.
    const int logoX = (int) (285.0f - (float) (logo.getWidth() / 2));   // centre of the panel reduced by 0.5

    int matching = 0, differing = 0;

    for (int y = 0; y < logo.getHeight(); ++y)
        for (int x = 0; x < logo.getWidth(); ++x)
        {
            // Red and green must match within 2 for every logo pixel.
            const auto expected = panelFill.overlaidWith (logo.getPixelAt (x, y));
            const auto actual = shot.getPixelAt (logoX + x, 20 + y);
            matching += std::abs ((int) expected.getRed() - (int) actual.getRed()) <= 2
                        && std::abs ((int) expected.getGreen() - (int) actual.getGreen()) <= 2 ? 1 : 0;
            // Counts pixels in the logo area that differ from the fill, so a fully transparent
            // logo would fail.
            differing += actual != panelFill ? 1 : 0;
        }

    EXPECT_EQ (matching, logo.getWidth() * logo.getHeight());
    EXPECT_GT (differing, 0) << "the logo is not blank on the panel";
}
