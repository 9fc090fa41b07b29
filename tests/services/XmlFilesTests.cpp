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

/** The same tag, the same attributes in the same order and the same child elements (JUCE's text
    elements aside, which the product's tree does not keep). */
void expectSameElements (const orvanta::xmlfiles::Element& ours, const juce::XmlElement& juces)
{
    EXPECT_EQ (ours.getTagName(), juces.getTagName());
    ASSERT_EQ ((int) ours.attributes.size(), juces.getNumAttributes()) << juces.getTagName();

    for (int i = 0; i < juces.getNumAttributes(); ++i)
    {
        const auto& attribute = ours.attributes[(size_t) i];
        EXPECT_EQ (juce::String::fromUTF8 (attribute.name.data(), (int) attribute.name.size()), juces.getAttributeName (i));
        EXPECT_EQ (juce::String::fromUTF8 (attribute.value.data(), (int) attribute.value.size()), juces.getAttributeValue (i));
    }

    std::vector<const juce::XmlElement*> elements;

    for (auto* child : juces.getChildIterator())
        if (! child->isTextElement())
            elements.push_back (child);

    ASSERT_EQ (ours.children.size(), elements.size()) << juces.getTagName();

    for (size_t i = 0; i < elements.size(); ++i)
        expectSameElements (ours.children[i], *elements[i]);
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
    EXPECT_EQ (store->children.size(), 100u);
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
        EXPECT_TRUE (element->hasAttribute ("presetName") || element->children.size() == 1);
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
        { "the same names many times", "<r>" + [] { std::string e; for (int i = 0; i < 20000; ++i) e += "<e a=\"1\" b=\"2\"/>"; return e; }() + "</r>", true },
        // Real writers put any number of attributes on an element, with names of their own.
        { "many attributes", "<a" + [] { std::string a; for (int i = 0; i < 20000; ++i) a += " n" + std::to_string (i) + "=\"\""; return a; }() + "/>", true },
        { "many different names", "<r>" + [] { std::string e; for (int i = 0; i < 20000; ++i) e += "<e" + std::to_string (i) + " a" + std::to_string (i) + "=\"\"/>"; return e; }() + "</r>", true },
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

// The product's tree holds what JUCE's reader would have built, without the text: for documents
// that JUCE's own reader takes safely, both give the same elements and attributes in their order.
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
        expectSameElements (*ours, *juces);
    }
}

// JUCE's writer puts every character outside a small plain set into a numeric reference, also
// the characters that XML cannot carry. Whatever the product wrote must read back as written,
// and the product's own writer must write it back to the same bytes.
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
    child->createNewChildElement ("e");

    for (const bool oneLine : { false, true })
    {
        SCOPED_TRACE (oneLine ? "one line" : "text format");
        const auto format = oneLine ? juce::XmlElement::TextFormat().singleLine() : juce::XmlElement::TextFormat();
        const auto written = document.toString (format);
        const auto read = orvanta::xmlfiles::parseText (written);

        ASSERT_NE (read, nullptr) << written;
        EXPECT_EQ (read->getStringAttribute ("presetName"), awkward);
        expectSameElements (*read, document);
        EXPECT_EQ (orvanta::xmlfiles::documentText (*read, oneLine), written.toStdString());
    }
}

// The escape that carries those characters through the parser works whatever the text already
// holds: the escape character and the stand-ins themselves, literally and as references, in
// every private-use block, next to the references it replaces.
TEST (XmlFiles, CharactersXmlCannotCarryReadBackWhateverElseTheTextHolds)
{
    const auto character = [] (juce::juce_wchar c) { return juce::String::charToString (c); };

    juce::String privateUse;

    for (juce::juce_wchar c = 0xf0000; c < 0x110000; c += 0x1000)
        privateUse += character (c + 1);

    const struct { const char* name; juce::String written; juce::String read; } cases[] = {
        { "a character of every private-use block", privateUse + "&#1;", privateUse + character (1) },
        { "the escape character, literally and as references", character (0x10fffd) + "&#1;&#1114109;&#x10FFFD;" + character (0x10fffd) + character (0x10fffd),
          character (0x10fffd) + character (1) + character (0x10fffd) + character (0x10fffd) + character (0x10fffd) + character (0x10fffd) },
        { "stand-ins, literally and as references", character (0x100001) + "&#1048577;&#1;&#x100000;&#xFFFF;" + character (0x100800),
          character (0x100001) + character (0x100001) + character (1) + character (0x100000) + character (0xffff) + character (0x100800) },
        { "every kind of character XML cannot carry", "&#1;&#8;&#11;&#12;&#14;&#31;&#xD800;&#xDBFF;&#xDC00;&#xDFFF;&#xFFFE;&#xFFFF;",
          character (1) + character (8) + character (11) + character (12) + character (14) + character (31) + character (0xd800)
              + character (0xdbff) + character (0xdc00) + character (0xdfff) + character (0xfffe) + character (0xffff) },
        { "the escape character without anything to escape", character (0x10fffd) + "&#x10FFFD;", character (0x10fffd) + character (0x10fffd) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto read = orvanta::xmlfiles::parseText ("<a v=\"" + c.written + "\"><!-- &#1; " + character (0x10fffd) + " --><b w=\"" + c.written + "\"/></a>");
        ASSERT_NE (read, nullptr);
        EXPECT_EQ (read->getStringAttribute ("v"), c.read);
        ASSERT_EQ (read->children.size(), 1u);
        EXPECT_EQ (read->children[0].getStringAttribute ("w"), c.read);
    }

    // References that are no characters stay refused.
    for (const auto* text : { "<a v=\"&#0;\"/>", "<a v=\"&#x110000;\"/>", "<a v=\"&#X1;\"/>", "<a v=\"&#1\"/>", "<a v=\"&#;\"/>" })
        EXPECT_EQ (orvanta::xmlfiles::parseText (text), nullptr) << text;
}

// The product writes the settings file with its own writer; it must write what JUCE's writer
// writes for the same tree, line wraps and nesting included.
TEST (XmlFiles, TheProductsWriterWritesWhatJucesWriterWrites)
{
    juce::XmlElement settings ("ORVPLG_1366977332_Plugin_Settings");
    settings.setAttribute ("pluginName", "Lunaport VX417");
    settings.setAttribute ("presetsPath", "/home/someone/.local/share/Orvanta/Presets/Lunaport VX417/");
    settings.setAttribute ("savedWidth", 1132);
    auto* custom = settings.createNewChildElement ("CUSTOM_SETTINGS");

    for (int i = 0; i < 40; ++i)
        custom->setAttribute ("value" + juce::String (i), i * 0.37);

    auto* nested = custom->createNewChildElement ("deeper");
    nested->setAttribute (juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")), juce::String (juce::CharPointer_UTF8 ("\xc3\xa9\xe2\x82\xac\\\"'<>&\t\r\n")));
    auto* wide = nested->createNewChildElement (juce::String (juce::CharPointer_UTF8 ("\xc3\x89" "b\xc3\xa8ne")));

    for (int i = 0; i < 12; ++i)
        wide->setAttribute ("n" + juce::String (i), juce::String (juce::CharPointer_UTF8 ("\xe2\x82\xac\xe2\x82\xac")));

    nested->createNewChildElement ("deepest")->setAttribute ("x", "a very long value that goes well beyond the sixty characters of a line");
    settings.createNewChildElement ("EMPTY");

    juce::XmlElement lonely ("L");

    for (const auto* tree : { &settings, &lonely, custom })
    {
        const auto read = orvanta::xmlfiles::parseText (tree->toString());
        ASSERT_NE (read, nullptr);

        for (const bool oneLine : { false, true })
        {
            const auto format = oneLine ? juce::XmlElement::TextFormat().singleLine() : juce::XmlElement::TextFormat();
            EXPECT_EQ (orvanta::xmlfiles::documentText (*read, oneLine), tree->toString (format).toStdString());
        }

        const auto ours = juce::File::createTempFile (".xml");
        const auto juces = juce::File::createTempFile (".xml");
        ASSERT_TRUE (orvanta::xmlfiles::writeDocument (*read, ours));
        ASSERT_TRUE (orvanta::xmlfiles::writeDocument (*tree, juces));
        EXPECT_TRUE (ours.hasIdenticalContentTo (juces));
        ours.deleteFile();
        juces.deleteFile();
    }
}

// JUCE takes bytes that are not UTF-8 into a String as code points beyond U+10FFFF. The
// product's writer writes the same reference JUCE's writer does, never another character, and
// does not put such a document on disk: no reader would take it back.
TEST (XmlFiles, CodePointsBeyondUnicodeAreWrittenAsJuceDoesButNeverToAFile)
{
    const auto beyond = juce::String (juce::CharPointer_UTF8 ("/data/\xf8\x88\x80\x80"));
    ASSERT_EQ ((juce::uint32) beyond.getLastCharacter(), 0x208000u);

    juce::XmlElement tree ("S");
    tree.setAttribute ("path", beyond);

    orvanta::xmlfiles::Element element;
    element.tag = "S";
    element.attributes.push_back ({ "path", beyond.toStdString() });

    for (const bool oneLine : { false, true })
    {
        const auto format = oneLine ? juce::XmlElement::TextFormat().singleLine() : juce::XmlElement::TextFormat();
        const auto ours = orvanta::xmlfiles::documentText (element, oneLine);
        EXPECT_EQ (ours, tree.toString (format).toStdString());
        EXPECT_NE (ours.find ("&#2129920;"), std::string::npos);
    }

    const auto file = juce::File::createTempFile (".xml");
    ASSERT_TRUE (file.replaceWithText ("<S path=\"kept\"/>"));
    EXPECT_FALSE (orvanta::xmlfiles::writeDocument (element, file));
    EXPECT_EQ (file.loadFileAsString(), "<S path=\"kept\"/>");

    // Within the limit given, and only then, a document is written.
    element.attributes.back().value = std::string (4000, 'x');
    EXPECT_FALSE (orvanta::xmlfiles::writeDocument (element, file, 4000));
    EXPECT_EQ (file.loadFileAsString(), "<S path=\"kept\"/>");
    EXPECT_TRUE (orvanta::xmlfiles::writeDocument (element, file, 8000));
    EXPECT_EQ (orvanta::xmlfiles::parseFile (file)->getStringAttribute ("path").length(), 4000);
    file.deleteFile();
}

// Every file name the system takes (up to 255 bytes) is written, by both writers, and a write
// that cannot finish leaves the file in place as it was and nothing of its own beside it.
TEST (XmlFiles, DocumentsAreWrittenUnderEveryFileNameAndNeverHalfway)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("xml-writes", "", false);
    ASSERT_TRUE (folder.createDirectory());

    juce::XmlElement tree ("LunaportVX417_Preset");
    tree.setAttribute ("presetName", "long");
    const auto element = orvanta::xmlfiles::parseText (tree.toString());
    ASSERT_NE (element, nullptr);

    for (int bytes = 240; bytes <= 255; ++bytes)
    {
        const auto name = juce::String::repeatedString ("n", bytes - 4) + ".orp";
        SCOPED_TRACE (bytes);
        const auto file = folder.getChildFile (name);

        ASSERT_TRUE (orvanta::xmlfiles::writeDocument (tree, file));
        EXPECT_EQ (orvanta::xmlfiles::parseFile (file)->getStringAttribute ("presetName"), "long");
        ASSERT_TRUE (orvanta::xmlfiles::writeDocument (*element, file));
        EXPECT_NE (orvanta::xmlfiles::parseFile (file), nullptr);
        ASSERT_TRUE (file.deleteFile());
    }

    // A folder under the name: the write fails, the folder stays, no temporary file is left.
    const auto occupied = folder.getChildFile ("occupied.orp");
    ASSERT_TRUE (occupied.getChildFile ("inside").create());
    EXPECT_FALSE (orvanta::xmlfiles::writeDocument (tree, occupied));
    EXPECT_FALSE (orvanta::xmlfiles::writeDocument (*element, occupied));
    EXPECT_TRUE (occupied.getChildFile ("inside").existsAsFile());

    // A folder that is not there.
    EXPECT_FALSE (orvanta::xmlfiles::writeDocument (tree, folder.getChildFile ("missing/x.orp")));

    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << "only the occupying folder";
    folder.deleteRecursively();
}
