#pragma once

#include <string>
#include <vector>

// Documents up to the readers' size cap, in the shapes that once made reading them take
// seconds to minutes: every step of a reader must cost the same whatever the shape.
namespace testsupport
{
/** Just under the 1 MiB that the readers accept, with room for a document's head and tail. */
constexpr size_t nearlyAMebibyte = 1024 * 1024 - 1024;

struct DocumentShape
{
    const char* name;
    std::string text;
    /** The value the long attribute reads as, in the shape that has one (else empty). */
    std::string longValue;
};

/** head, then units made by unitFor (0, 1, 2, ...) as long as they fit before tail; the number
    of units goes to unitsWritten when it is given. */
template <typename UnitFor>
std::string numberedWithin (size_t size, const std::string& head, UnitFor unitFor, const std::string& tail,
                            int* unitsWritten = nullptr)
{
    std::string text = head;
    text.reserve (size);
    int i = 0;

    for (;; ++i)
    {
        const auto unit = unitFor (i);

        if (text.size() + unit.size() + tail.size() > size)
            break;

        text += unit;
    }

    if (unitsWritten != nullptr)
        *unitsWritten = i;

    return text + tail;
}

/** head, then unit as often as fits before tail within size bytes, then tail. */
inline std::string repeatedWithin (size_t size, const std::string& head, const std::string& unit, const std::string& tail)
{
    return numberedWithin (size, head, [&unit] (int) { return unit; }, tail);
}

/** Complete documents of about size bytes whose root element `tag` carries `attributes` and
    holds `inner` first. Each adds its bulk in another place: text of line breaks, one numeric
    reference at the start of an attribute named longAttribute, processing instructions before
    the root, attributes by the thousand, element names by the thousand, and text runs between
    elements. */
inline std::vector<DocumentShape> documentShapes (const std::string& tag, const std::string& attributes,
                                                  const std::string& inner, const std::string& longAttribute,
                                                  size_t size = nearlyAMebibyte)
{
    const auto open = "<" + tag + (attributes.empty() ? "" : " " + attributes);
    const auto close = "</" + tag + ">";

    std::vector<DocumentShape> shapes;

    shapes.push_back ({ "text of line breaks", repeatedWithin (size, open + ">" + inner, "\n", close), {} });

    {
        const auto head = open + " " + longAttribute + "=\"&#1;";
        const auto tail = "\">" + inner + close;
        auto text = repeatedWithin (size, head, "a", tail);
        const auto letters = text.size() - head.size() - tail.size();
        shapes.push_back ({ "a reference at the start of a long value", std::move (text), "\x01" + std::string (letters, 'a') });
    }

    shapes.push_back ({ "processing instructions before the root",
                        repeatedWithin (size, "", "<?p?>", open + ">" + inner + close), {} });

    shapes.push_back ({ "thousands of attributes",
                        numberedWithin (size, open, [] (int i) { return " a" + std::to_string (i) + "=\"0\""; }, ">" + inner + close),
                        {} });

    shapes.push_back ({ "thousands of element names",
                        numberedWithin (size, open + ">" + inner, [] (int i) { return "<e" + std::to_string (i) + "/>"; }, close),
                        {} });

    shapes.push_back ({ "text runs between elements", repeatedWithin (size, open + ">" + inner, "x<b/>", close), {} });

    return shapes;
}
} // namespace testsupport
