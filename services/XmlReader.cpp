#include "services/XmlFiles.h"

#include "services/TextBytes.h"

#include <expat.h>

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Outside XML (host state, presets, the settings file, newsfeed.xml) is read with expat, a
// parser made for untrusted input, and built into the juce::XmlElement tree the rest of the
// product reads. JUCE's own XmlDocument is never given outside text.

namespace orvanta::xmlfiles
{
namespace
{
    //==============================================================================
    /** JUCE's writer turns every character outside a small plain set into a numeric character
        reference, also the characters that XML cannot carry at all (control characters, lone
        surrogates, U+FFFE and U+FFFF), and expat rightly refuses such references: a preset name
        with a control character would make the whole document unreadable. So these references
        are read through stand-ins and turned back afterwards. The stand-ins come from a block
        of 4096 private-use characters (planes 15 and 16) that the document itself does not
        touch, so every stand-in that comes out of the parser is one of ours. */
    class StandIns
    {
    public:
        /** Replaces every such reference in the text with a reference to its stand-in. */
        explicit StandIns (std::string& text)
        {
            std::vector<std::pair<size_t, Reference>> found;

            for (auto at = text.find ("&#"); at != std::string::npos; at = text.find ("&#", at + 2))
                if (const auto ref = referenceAt (text, at); ref.length > 0 && writtenOnlyAsReference (ref.value))
                    found.emplace_back (at, ref);

            if (found.empty() || ! chooseBlock (text))
                return;

            std::string out;
            size_t copiedUpTo = 0;

            for (const auto& [at, ref] : found)
            {
                out.append (text, copiedUpTo, at - copiedUpTo);
                out += "&#" + std::to_string ((juce::uint32) standInFor (ref.value)) + ";";
                copiedUpTo = at + ref.length;
            }

            out.append (text, copiedUpTo, std::string::npos);
            text.swap (out);
            used = true;
        }

        /** The parser's text with every stand-in turned back into the character it stands for. */
        juce::String restore (const juce::String& text) const
        {
            if (! used)
                return text;

            auto p = text.getCharPointer();

            while (! p.isEmpty() && ! isStandIn (*p))
                ++p;

            if (p.isEmpty())
                return text;

            juce::String result;
            result.preallocateBytes (text.getNumBytesAsUTF8());

            for (auto q = text.getCharPointer(); ! q.isEmpty();)
            {
                const auto c = q.getAndAdvance();
                result += isStandIn (c) ? originalOf (c) : c;
            }

            return result;
        }

    private:
        static constexpr juce::juce_wchar firstPrivateUse = 0xf0000; // planes 15 and 16
        static constexpr juce::juce_wchar blockSize = 0x1000;
        static constexpr int blockCount = 32;

        struct Reference
        {
            size_t length = 0;      // 0: no well-formed numeric reference here
            juce::juce_wchar value = 0;
        };

        /** The numeric character reference that starts at s[at] ("&#"), as expat reads it. */
        static Reference referenceAt (std::string_view s, size_t at)
        {
            auto i = at + 2;
            const bool hex = i < s.size() && s[i] == 'x';
            i += hex ? 1 : 0;

            const auto digitsStart = i;
            juce::uint32 value = 0;

            for (; i < s.size() && s[i] != ';'; ++i)
            {
                const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) s[i])
                                       : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);

                if (digit < 0)
                    return {};

                value = juce::jmin (value * (hex ? 16u : 10u) + (juce::uint32) digit, 0x110000u);
            }

            if (i == s.size() || i == digitsStart)
                return {};

            return { i + 1 - at, (juce::juce_wchar) value };
        }

        static bool writtenOnlyAsReference (juce::juce_wchar c)
        {
            return (c >= 1 && c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                   || (c >= 0xd800 && c <= 0xdfff) || c == 0xfffe || c == 0xffff;
        }

        /** Picks the first private-use block that no character or reference of the text is in. */
        bool chooseBlock (std::string_view s)
        {
            juce::uint32 touched = 0;

            const auto note = [&touched] (juce::juce_wchar c)
            {
                if (c >= firstPrivateUse && c < firstPrivateUse + blockCount * blockSize)
                    touched |= 1u << ((c - firstPrivateUse) / blockSize);
            };

            for (size_t i = 0; i + 3 < s.size(); ++i)
            {
                const auto b0 = (unsigned char) s[i];

                if (b0 == 0xf3 || b0 == 0xf4) // the lead bytes of U+C0000 to U+10FFFF
                    note ((juce::juce_wchar) (((b0 & 0x07u) << 18) | (((unsigned char) s[i + 1] & 0x3fu) << 12)
                                              | (((unsigned char) s[i + 2] & 0x3fu) << 6) | ((unsigned char) s[i + 3] & 0x3fu)));
            }

            for (auto at = s.find ("&#"); at != std::string_view::npos; at = s.find ("&#", at + 2))
                if (const auto ref = referenceAt (s, at); ref.length > 0)
                    note (ref.value);

            for (int block = 0; block < blockCount; ++block)
            {
                if ((touched & (1u << block)) == 0)
                {
                    first = firstPrivateUse + (juce::juce_wchar) block * blockSize;
                    return true;
                }
            }

            return false;
        }

        juce::juce_wchar standInFor (juce::juce_wchar c) const
        {
            if (c < 0x20)
                return first + c;

            if (c >= 0xd800 && c <= 0xdfff)
                return first + 0x800 + (c - 0xd800);

            return first + 0x100 + (c - 0xfffe);
        }

        juce::juce_wchar originalOf (juce::juce_wchar standIn) const
        {
            const auto offset = standIn - first;

            if (offset < 0x20)
                return offset;

            if (offset >= 0x800)
                return 0xd800 + (offset - 0x800);

            return 0xfffe + (offset - 0x100);
        }

        bool isStandIn (juce::juce_wchar c) const { return c >= first && c < first + blockSize; }

        juce::juce_wchar first = 0;
        bool used = false;
    };

    //==============================================================================
    /** Builds the element tree from expat's callbacks: the first element and everything inside
        it. Text is kept as JUCE's reader keeps it: a run of text between tags (comments do not
        break it) becomes a text element when it holds more than blanks; a CDATA section always
        does. */
    class TreeBuilder
    {
    public:
        explicit TreeBuilder (const StandIns& standInsToRestore) : standIns (standInsToRestore)
        {
            parser = XML_ParserCreate ("UTF-8"); // the text is UTF-8 whatever its declaration says

            if (parser == nullptr)
                return;

            XML_SetUserData (parser, this);
            XML_SetElementHandler (parser, startElement, endElement);
            XML_SetCharacterDataHandler (parser, characters);
            XML_SetCdataSectionHandler (parser, startCdata, endCdata);
            XML_SetStartDoctypeDeclHandler (parser, startDoctype);
        }

        ~TreeBuilder()
        {
            if (parser != nullptr)
                XML_ParserFree (parser);
        }

        std::unique_ptr<juce::XmlElement> parse (std::string_view text)
        {
            if (parser == nullptr)
                return nullptr;

            XML_Parse (parser, text.data(), (int) text.size(), XML_TRUE);

            // Parsing stops with an error at the end of the first element (what follows it is not
            // read) or at a refusal; only a document whose first element closed is accepted.
            if (refused || root == nullptr)
                return nullptr;

            return std::move (root);
        }

    private:
        /** An element being read, with the children read so far. They are attached when it
            closes: JUCE's tree has no cheap way to append, only to prepend. */
        struct OpenElement
        {
            std::unique_ptr<juce::XmlElement> element;
            std::vector<std::unique_ptr<juce::XmlElement>> children;
        };

        static TreeBuilder& of (void* userData) { return *static_cast<TreeBuilder*> (userData); }

        juce::String fromUtf8 (const XML_Char* text, int length = -1) const
        {
            const auto s = length < 0 ? juce::String::fromUTF8 (text) : juce::String::fromUTF8 (text, length);
            return standIns.restore (s);
        }

        void refuse()
        {
            refused = true;
            XML_StopParser (parser, XML_FALSE);
        }

        /** Every new name joins JUCE's global pool of names, which grows at a cost that rises
            with its size; a document of many thousand names would take minutes to build. */
        bool isKnownOrNewName (const XML_Char* name)
        {
            if (names.size() >= (size_t) maxDistinctNames)
                return names.count (name) > 0;

            names.emplace (name);
            return true;
        }

        /** expat may still deliver a callback or two after it was stopped. */
        bool stopped() const { return refused || root != nullptr; }

        void addText (bool evenIfBlank)
        {
            if (! open.empty() && (evenIfBlank || pendingText.containsNonWhitespaceChars()))
                open.back().children.push_back (std::unique_ptr<juce::XmlElement> (juce::XmlElement::createTextElement (pendingText)));

            pendingText.clear();
        }

        static void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** attributes)
        {
            auto& self = of (userData);

            if (self.stopped())
                return;

            if ((int) self.open.size() >= maxNestingDepth)
                return self.refuse();

            const auto tag = juce::String::fromUTF8 (name);

            // expat's names follow an older edition of the XML rules than JUCE's; both must agree.
            if (! juce::XmlElement::isValidXmlName (tag) || ! self.isKnownOrNewName (name))
                return self.refuse();

            auto element = std::make_unique<juce::XmlElement> (tag);
            int count = 0;

            // expat has already refused repeated attribute names.
            for (auto* a = attributes; *a != nullptr; a += 2)
            {
                const auto attributeName = juce::String::fromUTF8 (a[0]);

                if (++count > maxAttributesPerElement || ! juce::XmlElement::isValidXmlName (attributeName)
                    || ! self.isKnownOrNewName (a[0]))
                    return self.refuse();

                element->setAttribute (juce::Identifier (attributeName), self.fromUtf8 (a[1]));
            }

            self.addText (false);
            self.open.push_back ({ std::move (element), {} });
        }

        static void XMLCALL endElement (void* userData, const XML_Char*)
        {
            auto& self = of (userData);

            if (self.stopped() || self.open.empty())
                return;

            self.addText (false);

            auto closed = std::move (self.open.back());
            self.open.pop_back();

            for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
                closed.element->prependChildElement (child->release());

            if (self.open.empty())
            {
                self.root = std::move (closed.element);
                XML_StopParser (self.parser, XML_FALSE);
                return;
            }

            self.open.back().children.push_back (std::move (closed.element));
        }

        static void XMLCALL characters (void* userData, const XML_Char* text, int length)
        {
            auto& self = of (userData);

            if (! self.stopped())
                self.pendingText += self.fromUtf8 (text, length);
        }

        static void XMLCALL startCdata (void* userData)
        {
            if (! of (userData).stopped())
                of (userData).addText (false);
        }

        static void XMLCALL endCdata (void* userData)
        {
            if (! of (userData).stopped())
                of (userData).addText (true);
        }

        // A document type may declare entities; the product's documents never have one.
        static void XMLCALL startDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
        {
            of (userData).refuse();
        }

        XML_Parser parser = nullptr;
        const StandIns& standIns;
        std::unique_ptr<juce::XmlElement> root; // set once the first element has closed
        std::vector<OpenElement> open;
        std::unordered_set<std::string> names;
        juce::String pendingText;
        bool refused = false;
    };
} // namespace

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > (size_t) maxDocumentBytes)
        return nullptr;

    // Blanks before the declaration were always accepted.
    auto utf8 = textbytes::utf8AfterLeadingBlanks (text);
    const StandIns standIns (utf8);

    return TreeBuilder (standIns).parse (utf8);
}
} // namespace orvanta::xmlfiles
