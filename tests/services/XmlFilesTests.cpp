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
