#include <gtest/gtest.h>

#include "services/XmlFiles.h"

namespace
{
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}

juce::String emptyChildren (int count)
{
    return "<NEWSFEED>" + juce::String::repeatedString ("<NEWS_ITEM newsID=\"1\" newsRead=\"0\"/>", count) + "</NEWSFEED>";
}
} // namespace

// The nesting guard counts open elements only: siblings, empty elements and text that merely
// looks like markup never add to the depth.
TEST (XmlFiles, NestingLimitCountsOpenElementsOnly)
{
    using orvanta::xmlfiles::maxNestingDepth;

    struct Case
    {
        const char* name;
        juce::String text;
        bool accepted;
    };

    const std::vector<Case> cases {
        { "nesting at the limit", nested (maxNestingDepth), true },
        { "nesting beyond the limit", nested (maxNestingDepth + 1), false },
        { "many empty siblings", emptyChildren (maxNestingDepth * 8), true },
        { "many siblings with closing tags",
          "<r>" + juce::String::repeatedString ("<c a=\"1\"></c>", maxNestingDepth * 8) + "</r>", true },
        { "markup-like text in attribute values",
          "<r>" + juce::String::repeatedString ("<c v='x/>y' w=\"a>b\"/>", maxNestingDepth * 2) + "</r>", true },
        { "markup-like text in comments and CDATA",
          "<r><!-- " + juce::String::repeatedString ("<a>", maxNestingDepth * 2) + " --><![CDATA["
              + juce::String::repeatedString ("<b>", maxNestingDepth * 2) + "]]></r>", true },
        { "empty elements inside a too deep tree",
          juce::String::repeatedString ("<a><e/>", maxNestingDepth + 1) + juce::String::repeatedString ("</a>", maxNestingDepth + 1),
          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto root = orvanta::xmlfiles::parseText (c.text);
        EXPECT_EQ (root != nullptr, c.accepted);
    }

    const auto store = orvanta::xmlfiles::parseText (emptyChildren (100));
    ASSERT_NE (store, nullptr);
    EXPECT_EQ (store->getNumChildElements(), 100);
}

// The parser reads the first element and ignores what follows it, so a complete document with
// a trailing comment or text is read; a document cut short anywhere before its end is refused.
TEST (XmlFiles, CompleteDocumentsWithTrailingTextAreReadTruncatedOnesRefused)
{
    const juce::String declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";
    const juce::String preset = declaration + "<LunaportVX417_Preset presetName=\"A\"\r\n    Mix=\"0.75\"/>";
    const juce::String store = "<NEWSFEED><NEWS_ITEM newsID=\"1\" newsRead=\"1\"/></NEWSFEED>";

    const std::pair<const char*, juce::String> complete[] = {
        { "trailing line end", preset + "\r\n" },
        { "trailing comment", preset + "\r\n<!-- saved by hand -->" },
        { "trailing comment and blank text", preset + "\r\n<!-- saved by hand -->\r\n\t \r\n" },
        { "trailing text", preset + "\r\nend of file" },
        { "trailing no-break space", preset + juce::String::charToString ((juce::juce_wchar) 0xa0) },
        { "element with children and a trailing comment", store + "\n<!-- x -->\n" },
    };

    for (const auto& [what, text] : complete)
    {
        SCOPED_TRACE (what);
        const auto element = orvanta::xmlfiles::parseText (text);
        ASSERT_NE (element, nullptr);
        EXPECT_TRUE (element->hasAttribute ("presetName") || element->getNumChildElements() == 1);
    }

    const std::pair<const char*, juce::String> truncated[] = {
        { "cut between attributes", declaration + "<LunaportVX417_Preset presetName=\"A\"\r\n    " },
        { "cut after the tag name", declaration + "<LunaportVX417_Preset " },
        { "cut before the closing bracket", declaration + "<LunaportVX417_Preset presetName=\"A\"/" },
        { "cut inside a value", declaration + "<LunaportVX417_Preset presetName=\"A" },
        { "cut after a child", "<NEWSFEED><NEWS_ITEM newsID=\"1\" newsRead=\"1\"/>" },
        { "cut inside the closing tag", "<NEWSFEED><NEWS_ITEM newsID=\"1\" newsRead=\"1\"/></NEWSFEED" },
        { "only a declaration and a comment", declaration + "<!-- nothing -->" },
    };

    for (const auto& [what, text] : truncated)
        EXPECT_EQ (orvanta::xmlfiles::parseText (text), nullptr) << what;
}
