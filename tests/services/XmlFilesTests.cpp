#include <gtest/gtest.h>

#include "services/XmlFiles.h"

#include "support/TimeLimit.h"

#include <chrono>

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

// Documents that drove the previous reader into an endless loop, an assertion or undefined
// behaviour, and the classic attacks on XML readers. Each must come back within seconds,
// read or refused as a well-formedness checker would decide.
TEST (XmlFiles, HostileDocumentsAreReadOrRefusedWithinATimeLimit)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool accepted;
    };

    const std::vector<Case> cases {
        { "processing instruction followed by text inside an element", "<a><?x?>b</a>", true },
        { "entity reader that swallows a quote", std::string ("<_ d=\"&\"/>;\"><?" "?>") + '\x04', false },
        { "element name starting with a digit", "<1/>", false },
        { "attribute name starting with a digit", "<a 1=\"\"/>", false },
        { "nested element name starting with a digit", "<a><2b/></a>", false },
        { "undeclared entity", "<a b=\"&x;\"/>", false },
        { "ampersand without an entity", "<a b=\"a & b\"/>", false },
        { "entity expansion", "<!DOCTYPE a [<!ENTITY x \"xx\"><!ENTITY y \"&x;&x;&x;&x;\">]><a b=\"&y;\"/>", false },
        { "external entity", "<!DOCTYPE a [<!ENTITY s SYSTEM \"/etc/hostname\">]><a>&s;</a>", false },
        { "document type alone", "<!DOCTYPE a><a/>", false },
        { "repeated attribute", "<a b=\"1\" b=\"2\"/>", false },
        { "mismatched closing tag", "<a><b></a></b>", false },
        { "text before the element", "x<a/>", false },
        { "nothing but a processing instruction", "<?x?>", false },
        { "control character", std::string ("<a b=\"") + '\x01' + "\"/>", false },
        { "NUL reference", "<a b=\"&#0;\"/>", false },
        { "reference beyond Unicode", "<a b=\"&#x110000;\"/>", false },
        { "many attributes", "<a" + [] { std::string a; for (int i = 0; i < orvanta::xmlfiles::maxAttributesPerElement + 1; ++i) a += " n" + std::to_string (i) + "=\"\""; return a; }() + "/>", false },
        { "many different names", "<r>" + [] { std::string e; for (int i = 0; i < orvanta::xmlfiles::maxDistinctNames; ++i) e += "<e" + std::to_string (i) + "/>"; return e; }() + "</r>", false },
        // r, e0, e1 and a1 up to a1021
        { "different names at the limit", "<r>" + [] { std::string e; for (int i = 1; i <= orvanta::xmlfiles::maxDistinctNames - 3; ++i) e += "<e" + std::to_string (i % 2) + " a" + std::to_string (i) + "=\"\"/>"; return e; }() + "</r>", true },
        { "the same names many times", "<r>" + [] { std::string e; for (int i = 0; i < 20000; ++i) e += "<e a=\"1\" b=\"2\"/>"; return e; }() + "</r>", true },
        { "attributes at the limit", "<a" + [] { std::string a; for (int i = 0; i < orvanta::xmlfiles::maxAttributesPerElement; ++i) a += " n" + std::to_string (i) + "=\"\""; return a; }() + "/>", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        bool accepted = false;

        testsupport::finishWithin (std::chrono::seconds (10), c.name, [&]
        {
            accepted = orvanta::xmlfiles::parseText (juce::String::fromUTF8 (c.text.data(), (int) c.text.size())) != nullptr;
        });

        EXPECT_EQ (accepted, c.accepted);
    }
}

// What the rest of the product reads is JUCE's element tree: for documents that JUCE's own
// reader takes safely, both readers must build the same tree (tags, attributes in their order,
// children, text runs and CDATA sections).
TEST (XmlFiles, TreesAreThoseJucesReaderBuildsForWellBehavedDocuments)
{
    const juce::File sources (LUNAPORT_SOURCE_DIR);
    juce::StringArray documents {
        sources.getChildFile ("resources/presets/Factory/00 - INIT.orp").loadFileAsString(),
        "<NEWSFEED>\r\n  <NEWS_ITEM newsID=\"101\" newsRead=\"0\" isForThisPlugin=\"1\"/>\r\n  <NEWS_ITEM newsID=\"-5\" newsRead=\"1\" isForThisPlugin=\"0\"/>\r\n</NEWSFEED>\r\n",
        "  \r\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a comment --><?app data?>\n<a b='single' c=\"&lt;&amp;&gt;&quot;&apos;\" d=\"&#233;&#x42;&#13;&#10;&#9;\"/>",
        "<r>\n  text one <!-- inside --> continues\n  <c x=\"1\">inner &amp; more</c>\n   \n  <![CDATA[ <raw> & ]]>tail<e/><![CDATA[]]></r>",
        "<r><a><b><c/></b></a><a/>text</r>",
        "<LunaportVX417_Preset presetName=\"Caf&#233; &#8364; &#128512;\" Mix=\"0.5\"/>",
    };

    for (const auto& fixture : juce::File (LUNAPORT_SERVICES_FIXTURES).getChildFile ("settings").findChildFiles (juce::File::findFiles, false, "*.ors"))
        if (! fixture.getFileName().startsWith ("legacy") && ! fixture.getFileName().startsWith ("damaged"))
            documents.add (fixture.loadFileAsString());

    for (const auto& text : documents)
    {
        SCOPED_TRACE (text.substring (0, 120));
        const auto ours = orvanta::xmlfiles::parseText (text);
        const auto juces = juce::parseXML (text);

        ASSERT_NE (juces, nullptr);
        ASSERT_NE (ours, nullptr);
        EXPECT_TRUE (ours->isEquivalentTo (juces.get(), false)) << ours->toString() << "\n---\n" << juces->toString();
    }
}

// JUCE's writer puts every character outside a small plain set into a numeric reference, also
// the characters that XML cannot carry. Whatever the product wrote must read back as written.
TEST (XmlFiles, EveryStringJucesWriterWritesReadsBackAsWritten)
{
    juce::String awkward;

    for (juce::juce_wchar c = 1; c < 0x80; ++c)
        awkward += c;

    for (const juce::juce_wchar c : { 0xa0, 0xe9, 0x20ac, 0xd7ff, 0xd800, 0xdbff, 0xdc00, 0xdfff, 0xe000,
                                      0xfffd, 0xfffe, 0xffff, 0x10000, 0x1f600, 0x10e000, 0x10ffff })
        awkward += c;

    juce::XmlElement document ("LunaportVX417_Preset");
    document.setAttribute ("presetName", awkward);
    document.setAttribute ("Mix", 0.5);
    auto* child = document.createNewChildElement ("CUSTOM_SETTINGS");
    child->setAttribute ("a", awkward.substring (3, 40));
    // (A carriage return in text, which JUCE writes as it is, reads as a line feed: XML
    // normalises line ends there. The product's documents hold no text.)
    child->addTextElement ("text " + awkward.removeCharacters ("\r"));

    for (const auto& format : { juce::XmlElement::TextFormat(), juce::XmlElement::TextFormat().singleLine() })
    {
        const auto written = document.toString (format);
        const auto read = orvanta::xmlfiles::parseText (written);

        ASSERT_NE (read, nullptr) << written;
        EXPECT_EQ (read->getStringAttribute ("presetName"), awkward);
        EXPECT_TRUE (read->isEquivalentTo (&document, false));
        EXPECT_EQ (read->toString (format), written);
    }

    // Characters of the document's own from the private-use planes are never taken for the
    // stand-ins the reader uses for the others.
    juce::String privateUse;

    for (juce::juce_wchar c = 0xf0000; c < 0x110000; c += 0x1000)
        privateUse += juce::String::charToString (c + 1);

    for (const auto& [what, own] : std::vector<std::pair<const char*, juce::String>> {
             { "a character of the first block", juce::String::charToString ((juce::juce_wchar) 0xf0001) },
             { "a reference into the first block", "&#983041;" },
             { "a character of every block but the last", privateUse.dropLastCharacters (1) } })
    {
        SCOPED_TRACE (what);
        const auto read = orvanta::xmlfiles::parseText ("<a v=\"" + own + "\" w=\"&#1;&#xFFFE;\"/>");
        ASSERT_NE (read, nullptr);
        EXPECT_EQ (read->getStringAttribute ("v"), own.replace ("&#983041;", juce::String::charToString ((juce::juce_wchar) 0xf0001)));
        EXPECT_EQ (read->getStringAttribute ("w"), juce::String::charToString (1) + juce::String::charToString ((juce::juce_wchar) 0xfffe));
    }

    // Only a document that touches every block of both planes cannot be read this way.
    EXPECT_EQ (orvanta::xmlfiles::parseText ("<a v=\"" + privateUse + "\" w=\"&#1;\"/>"), nullptr);
    EXPECT_NE (orvanta::xmlfiles::parseText ("<a v=\"" + privateUse + "\"/>"), nullptr);
}
