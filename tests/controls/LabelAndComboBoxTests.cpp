/*
 * Checks TQ_ResizableLabel and two combo box classes, partly by rendering them and measuring the
 * ink, and partly by sending them key presses. inkedRows scans a snapshot for the first and last
 * rows that differ from a background colour, which gives the height of the text in pixels. The
 * label tests compare those heights with the font size to tell how many lines were drawn and which
 * font was used. Plain juce::Label and juce::ComboBox objects receive the same treatment, so the
 * expected difference in behaviour is shown side by side.
 */
#include "ControlTestSupport.h"

#include "controls/TQ_ComboBox.h"
#include "controls/TQ_PresetMenu.h"
#include "controls/TQ_ResizableLabel.h"

using namespace controltest;

namespace
{
/** Rows of the image that hold any visible pixel, as [first, last]; {-1, -1} when none. */
std::pair<int, int> inkedRows (const juce::Image& image, juce::Colour background)
{
    // -1 means no inked row has been found yet. first is set only at the first hit, and last moves
    // down with every inked row.
    int first = -1, last = -1;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != background)
            {
                if (first < 0)
                    first = y;
                last = y;
                // One differing pixel is enough to mark a row as inked, so the scan skips the rest
                // of that row and moves on to the next.
                break;
            }

    return { first, last };
}

/** A look-and-feel that would pick a huge font for every label: a caption must not use it. */
struct BigLabelFontLookAndFeel : public juce::LookAndFeel_V4
{
    // A 60 px font is far taller than the 16 px font the test sets, so a label that uses it is
    // easy to tell apart by its ink height.
    juce::Font getLabelFont (juce::Label&) override { return juce::Font (60.0f); }
};
} // namespace

TEST (ResizableLabel, ConstructorSetsNameAndText)
{
    TQ_ResizableLabel caption ("captionName", "DELAY EXT");
    EXPECT_EQ (caption.getName(), "captionName");
    EXPECT_EQ (caption.getText(), "DELAY EXT");

    TQ_ResizableLabel blank;
    EXPECT_TRUE (blank.getName().isEmpty() && blank.getText().isEmpty());
}

TEST (ResizableLabel, LongTextUsesTwoLinesAndNeverAThird)
{
    TQ_ResizableLabel caption ({}, "FEEDBACK TRIMMER GAIN CONTROL AND MORE WORDS THAN FIT ON TWO LINES AT ALL");
    caption.setFont (juce::Font (20.0f));
    caption.setJustificationType (juce::Justification::topLeft);
    // With an empty border the text starts at the component's edge, so the ink rows measure only
    // the glyphs.
    caption.setBorderSize ({});
    caption.setColour (juce::Label::textColourId, juce::Colours::white);
    caption.setSize (160, 200);   // room for many lines

    const auto shot = caption.createComponentSnapshot (caption.getLocalBounds(), false, 1.0f);
    // Clipping off a 1 px rim keeps anything drawn along the edge out of the row count.
    const auto rows = inkedRows (shot.getClippedImage ({ 1, 1, 158, 198 }), juce::Colour());

    ASSERT_GE (rows.first, 0);
    // One line of a 20 px font leaves less than 24 px of ink, and two lines stay under 45 px. Any
    // height between those limits means exactly two lines were drawn, even though the 200 px box
    // has room for more.
    const int inkHeight = rows.second - rows.first + 1;
    EXPECT_GT (inkHeight, 24) << "more than one line";
    EXPECT_LT (inkHeight, 45) << "at most two lines of a 20 px font";

    TQ_ResizableLabel shortCaption ({}, "AGE");
    shortCaption.setFont (juce::Font (20.0f));
    shortCaption.setJustificationType (juce::Justification::topLeft);
    shortCaption.setColour (juce::Label::textColourId, juce::Colours::white);
    shortCaption.setSize (160, 200);
    const auto oneLine = inkedRows (shortCaption.createComponentSnapshot (shortCaption.getLocalBounds(), false, 1.0f)
                                        .getClippedImage ({ 1, 1, 158, 198 }), juce::Colour());
    // A single short word fits on one line, so its ink stays under 22 px.
    EXPECT_LT (oneLine.second - oneLine.first + 1, 22);
}

TEST (ResizableLabel, DisabledLabelHalvesTextAndOutlineButNotTheBackground)
{
    juce::Component parent;
    TQ_ResizableLabel caption ({}, "I");
    parent.addAndMakeVisible (caption);
    caption.setBounds (0, 0, 60, 40);
    caption.setFont (juce::Font (30.0f, juce::Font::bold));
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::backgroundColourId, juce::Colours::blue);
    caption.setColour (juce::Label::textColourId, juce::Colours::white);
    caption.setColour (juce::Label::outlineColourId, juce::Colours::red);

    // Measures only the green channel. The text is white, while the background is blue and the
    // outline red, both with no green, so only text pixels contribute.
    auto whitest = [] (const juce::Image& image)
    {
        float best = 0.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                best = juce::jmax (best, image.getPixelAt (x, y).getFloatGreen());
        return best;
    };

    const auto enabled = caption.createComponentSnapshot (caption.getLocalBounds(), false, 1.0f);
    // Disabling the parent also makes the child report itself as disabled, so the caption is drawn
    // in its disabled state.
    parent.setEnabled (false);
    const auto disabled = caption.createComponentSnapshot (caption.getLocalBounds(), false, 1.0f);

    // Column 0 at row 20 lies on the outline, and (5, 5) lies in the background away from the
    // centred glyph.
    EXPECT_EQ (enabled.getPixelAt (0, 20), juce::Colours::red);
    const auto halfRed = disabled.getPixelAt (0, 20);
    // A red outline at half alpha over a blue background gives about 255 x 0.5 = 128 red and 127
    // blue.
    EXPECT_NEAR (halfRed.getRed(), 128, 2);
    EXPECT_NEAR (halfRed.getBlue(), 127, 2);
    EXPECT_EQ (disabled.getPixelAt (5, 5), juce::Colours::blue);
    EXPECT_GT (whitest (enabled), 0.95f);
    // The green of the white text drops from about 1.0 to about 0.5, which shows the text colour
    // at half strength.
    EXPECT_NEAR (whitest (disabled), 0.5f, 0.05f);
}

TEST (ResizableLabel, DrawsWithItsOwnFontWhateverTheParentsLookAndFeel)
{
    BigLabelFontLookAndFeel bigFonts;
    juce::Component parent;
    parent.setLookAndFeel (&bigFonts);

    TQ_ResizableLabel caption ({}, "MIX");
    juce::Label plain ({}, "MIX");

    // The cast lets one list hold both label types, so each gets identical settings.
    for (juce::Label* label : { (juce::Label*) &caption, (juce::Label*) &plain })
    {
        parent.addAndMakeVisible (*label);
        label->setBounds (0, 0, 200, 100);
        label->setFont (juce::Font (16.0f));
        label->setJustificationType (juce::Justification::topLeft);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
    }

    auto inkHeight = [] (juce::Component& c)
    {
        // The snapshot covers only the inner 198 x 98 area, which leaves out a 1 px rim.
        const auto rows = inkedRows (c.createComponentSnapshot ({ 1, 1, 198, 98 }, false, 1.0f), juce::Colour());
        return rows.second - rows.first + 1;
    };

    // The caption keeps its own 16 px font, so its ink stays under 18 px. The plain label picks up
    // the 60 px font from the parent.
    EXPECT_LT (inkHeight (caption), 18);
    EXPECT_GT (inkHeight (plain), 30) << "the plain label takes the parents' font";
    // Cleared so that the parent holds no pointer to bigFonts once the test ends.
    parent.setLookAndFeel (nullptr);
}

TEST (ComboBoxes, KeysChangeNothingAndGoOnToTheParent)
{
    orvanta::TQ_ComboBox mainMenu;
    orvanta::TQ_PresetMenu presetMenu;
    juce::ComboBox plain;

    for (juce::ComboBox* box : { (juce::ComboBox*) &mainMenu, (juce::ComboBox*) &plain })
    {
        // The item IDs are 203, 204 and 205, and each box starts on 204.
        box->addItem ("Small", 203);
        box->addItem ("Default", 204);
        box->addItem ("Big", 205);
        box->setSelectedId (204, juce::dontSendNotification);
    }

    // The preset menu has no items, only text, so the test checks that its text survives each key.
    presetMenu.setText ("00 - INIT", juce::dontSendNotification);

    for (const auto& key : { juce::KeyPress (juce::KeyPress::downKey), juce::KeyPress (juce::KeyPress::upKey),
                             juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::spaceKey) })
    {
        // keyPressed returning false means the key was not consumed, so the key passes on to the
        // parent component.
        EXPECT_FALSE (mainMenu.keyPressed (key));
        EXPECT_FALSE (presetMenu.keyPressed (key));
        EXPECT_EQ (mainMenu.getSelectedId(), 204);
        EXPECT_EQ (presetMenu.getText(), "00 - INIT");
        EXPECT_FALSE (mainMenu.isPopupActive() || presetMenu.isPopupActive());
    }

    // The class library's box would have stepped to the next item.
    EXPECT_TRUE (plain.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    // The plain box moves from 204 to 205 on the down key.
    EXPECT_EQ (plain.getSelectedId(), 205);
}
