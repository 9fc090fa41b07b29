#include "services/XmlFiles.h"

#include "services/TextBytes.h"

#include <expat.h>

#include <string>
#include <string_view>
#include <vector>

// Outside XML (host state, presets, the settings file, newsfeed.xml) is read with expat, a
// parser made for untrusted input, into the product's own element tree. JUCE's XmlDocument is
// never given outside text, and no step here costs more than once per byte of the document.

namespace orvanta::xmlfiles
{
namespace
{
    //==============================================================================
    /** JUCE's writer turns every character outside a small plain set into a numeric character
        reference, also the characters that XML cannot carry at all (control characters, lone
        surrogates, U+FFFE and U+FFFF), and expat rightly refuses such references: a preset name
        with a control character would make the whole document unreadable. So before parsing,
        each such reference becomes a reference to an escape character followed by one to a
        stand-in from a private-use block, and values are decoded afterwards. The escape
        character itself, wherever the text already holds it, is doubled, so every document reads
        back whatever characters it holds. */
    class ForbiddenReferences
    {
    public:
        static constexpr juce::juce_wchar escape = 0x10fffd;
        static constexpr juce::juce_wchar firstStandIn = 0x100000;

        /** Rewrites the text in place when it holds a reference XML cannot carry; else leaves
            it alone. */
        explicit ForbiddenReferences (std::string& text)
        {
            if (! holdsForbiddenReference (text))
                return;

            std::string out;
            out.reserve (text.size() + text.size() / 4);

            for (size_t at = 0; at < text.size();)
            {
                if (text.compare (at, 2, "&#") == 0)
                {
                    if (const auto ref = referenceAt (text, at); ref.length > 0)
                    {
                        if (isForbidden (ref.value))
                        {
                            appendReference (out, escape);
                            appendReference (out, firstStandIn + codeOf (ref.value));
                            at += ref.length;
                            continue;
                        }

                        if (ref.value == escape)
                        {
                            appendReference (out, escape);
                            appendReference (out, escape);
                            at += ref.length;
                            continue;
                        }
                    }
                }
                else if (text.compare (at, escapeUtf8.size(), escapeUtf8) == 0)
                {
                    out.append (escapeUtf8).append (escapeUtf8);
                    at += escapeUtf8.size();
                    continue;
                }

                out += text[at++];
            }

            text.swap (out);
            rewritten = true;
        }

        /** A value as the parser gave it, with every escaped character turned back. */
        std::string decode (const char* value) const
        {
            if (! rewritten)
                return value;

            const std::string_view text (value);
            std::string out;
            out.reserve (text.size());

            for (size_t at = 0; at < text.size();)
            {
                if (text.compare (at, escapeUtf8.size(), escapeUtf8) != 0)
                {
                    out += text[at++];
                    continue;
                }

                at += escapeUtf8.size();

                if (at == text.size())
                    break; // cannot happen: escapes are always written in pairs

                const auto next = textbytes::characterAt (text, at);
                textbytes::appendUtf8 (out, next == escape ? escape : originalOf (next));
            }

            return out;
        }

    private:
        struct Reference
        {
            size_t length = 0; // 0: no well-formed numeric reference here
            juce::juce_wchar value = 0;
        };

        inline static const std::string escapeUtf8 = [] { std::string s; textbytes::appendUtf8 (s, escape); return s; }();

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

        static bool isForbidden (juce::juce_wchar c)
        {
            return (c >= 1 && c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                   || (c >= 0xd800 && c <= 0xdfff) || c == 0xfffe || c == 0xffff;
        }

        static bool holdsForbiddenReference (std::string_view text)
        {
            for (auto at = text.find ("&#"); at != std::string_view::npos; at = text.find ("&#", at + 2))
                if (const auto ref = referenceAt (text, at); ref.length > 0 && isForbidden (ref.value))
                    return true;

            return false;
        }

        /** Control characters keep their number, surrogates follow from 0x800, then U+FFFE and
            U+FFFF: every stand-in lies in U+100000 to U+100FFF. */
        static juce::juce_wchar codeOf (juce::juce_wchar c)
        {
            if (c < 0x20)
                return c;

            if (c >= 0xd800 && c <= 0xdfff)
                return 0x800 + (c - 0xd800);

            return 0x100 + (c - 0xfffe);
        }

        static juce::juce_wchar originalOf (juce::juce_wchar standIn)
        {
            const auto code = standIn - firstStandIn;

            if (code < 0x20)
                return code;

            if (code >= 0x800)
                return 0xd800 + (code - 0x800);

            return 0xfffe + (code - 0x100);
        }

        static void appendReference (std::string& out, juce::juce_wchar c)
        {
            out.append ("&#").append (std::to_string ((juce::uint32) c)).append (";");
        }

        bool rewritten = false;
    };

    //==============================================================================
    /** Builds the element tree from expat's callbacks: the first element and every element
        inside it. Text is not kept, so a text of a million line breaks (which expat reports
        one by one) costs nothing but the callbacks. */
    class TreeBuilder
    {
    public:
        explicit TreeBuilder (const ForbiddenReferences& referencesToDecode) : references (referencesToDecode)
        {
            parser = XML_ParserCreate ("UTF-8"); // the text is UTF-8 whatever its declaration says

            if (parser == nullptr)
                return;

            XML_SetUserData (parser, this);
            XML_SetElementHandler (parser, startElement, endElement);
            XML_SetStartDoctypeDeclHandler (parser, startDoctype);
        }

        ~TreeBuilder()
        {
            if (parser != nullptr)
                XML_ParserFree (parser);
        }

        std::unique_ptr<Element> parse (std::string_view text)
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
        static TreeBuilder& of (void* userData) { return *static_cast<TreeBuilder*> (userData); }

        void refuse()
        {
            refused = true;
            XML_StopParser (parser, XML_FALSE);
        }

        /** expat may still deliver a callback or two after it was stopped. */
        bool stopped() const { return refused || root != nullptr; }

        /** expat's names follow an older edition of the XML rules than JUCE's; the product's
            names must suit both. */
        static bool isNameForJuce (const XML_Char* name)
        {
            return juce::XmlElement::isValidXmlName (juce::StringRef (name));
        }

        static void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** attributes)
        {
            auto& self = of (userData);

            if (self.stopped())
                return;

            if ((int) self.open.size() >= maxNestingDepth || ! isNameForJuce (name))
                return self.refuse();

            Element element;
            element.tag = name;

            // expat has already refused repeated attribute names.
            for (auto* a = attributes; *a != nullptr; a += 2)
            {
                if (! isNameForJuce (a[0]))
                    return self.refuse();

                element.attributes.push_back ({ a[0], self.references.decode (a[1]) });
            }

            self.open.push_back (std::move (element));
        }

        static void XMLCALL endElement (void* userData, const XML_Char*)
        {
            auto& self = of (userData);

            if (self.stopped() || self.open.empty())
                return;

            auto closed = std::move (self.open.back());
            self.open.pop_back();

            if (self.open.empty())
            {
                self.root = std::make_unique<Element> (std::move (closed));
                XML_StopParser (self.parser, XML_FALSE);
                return;
            }

            self.open.back().children.push_back (std::move (closed));
        }

        // A document type may declare entities; the product's documents never have one.
        static void XMLCALL startDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
        {
            of (userData).refuse();
        }

        XML_Parser parser = nullptr;
        const ForbiddenReferences& references;
        std::unique_ptr<Element> root; // set once the first element has closed
        std::vector<Element> open;
        bool refused = false;
    };
} // namespace

std::unique_ptr<Element> parseText (std::string_view utf8)
{
    return parseText (utf8, maxDocumentBytes);
}

std::unique_ptr<Element> parseText (std::string_view utf8, juce::int64 maxBytes)
{
    if (maxBytes < 0 || utf8.size() > (size_t) maxBytes)
        return nullptr;

    // Blanks before the declaration were always accepted.
    auto text = std::string (utf8.substr (textbytes::skipBlanks (utf8)));

    const ForbiddenReferences references (text);
    return TreeBuilder (references).parse (text);
}

std::unique_ptr<Element> parseText (const juce::String& text)
{
    return parseText (textbytes::utf8Of (text));
}
} // namespace orvanta::xmlfiles
