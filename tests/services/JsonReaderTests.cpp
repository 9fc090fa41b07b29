/*
 * Checks orvanta::json::parse through read, which passes a depth limit and a var the parser must
 * fill. Tables of cases go through expectRefused, where each text must fail, leave the var void
 * and give either a named message constant or the parser library's own message, and through
 * expectAccepted, where each must succeed and pass its check. The tests cover the nesting limit,
 * empty and too many distinct property names, how numbers are typed, string decoding, literals and
 * containers, and which values the top level takes.
 */
#include <gtest/gtest.h>

#include "services/JsonReader.h"

#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace
{
// Default maxDepth for read; nesting tests build texts exactly at it and one level past it.
constexpr int depthLimit = 64;

struct Read
{
    juce::Result result = juce::Result::ok();
    juce::var json;
};

Read read (const juce::String& text, int maxDepth = depthLimit)
{
    Read r;
    r.json = "not yet read"; // the reader must replace it, also when it fails
    r.result = orvanta::json::parse (text, maxDepth, r.json);
    return r;
}

// nestedArrays (2) gives "[[]]", two levels as depthOf counts them.
juce::String nestedArrays (int depth)
{
    return juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth);
}

// Wraps the innermost {} in depth - 1 objects under the name "a": nestedObjects (2) gives {"a":
// {}}, two levels, and depth 1 gives just {}.
juce::String nestedObjects (int depth)
{
    return juce::String::repeatedString ("{\"a\": ", depth - 1) + "{}" + juce::String::repeatedString ("}", depth - 1);
}

/** Text that the reader must refuse: nullptr as the error means any message of its own. */
struct Refused
{
    const char* name;
    juce::String text;
    const char* error;
    // Defaults to depthLimit; cases set it only to test other limits.
    int maxDepth = depthLimit;
};

void expectRefused (const std::vector<Refused>& cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto r = read (c.text, c.maxDepth);

        EXPECT_TRUE (r.result.failed());
        // Checks that parse cleared the value read seeded, so a failure never leaves a stale
        // result behind.
        EXPECT_TRUE (r.json.isVoid());

        // Without a named constant, any message carrying the library's exception prefix passes.
        if (c.error != nullptr)
            EXPECT_EQ (r.result.getErrorMessage(), c.error);
        else
            EXPECT_TRUE (r.result.getErrorMessage().startsWith ("[json.exception.")) << r.result.getErrorMessage();
    }
}

/** Text that the reader must take, and what it must give. */
struct Accepted
{
    const char* name;
    juce::String text;
    std::function<void (const juce::var&)> check;
    int maxDepth = depthLimit;
};

void expectAccepted (const std::vector<Accepted>& cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto r = read (c.text, c.maxDepth);

        EXPECT_TRUE (r.result.wasOk()) << r.result.getErrorMessage();
        // The check runs even after a failed result, adding its own failures to the report.
        c.check (r.json);
    }
}

/** How deep the first elements (or the values named "a") are nested. */
int depthOf (juce::var value)
{
    int depth = 0;

    // For "[[]]": the outer array counts 1, its first element [] counts 2, and [] has no first
    // element, so the walk ends with 2.
    while (value.isArray() || value.isObject())
    {
        ++depth;
        // An empty array or an object without "a" yields a void var, which ends the loop.
        const auto inner = value.isArray() ? (value.size() > 0 ? value[0] : juce::var()) : value["a"];
        value = inner;
    }

    return depth;
}
} // namespace

TEST (JsonReader, NestingBeyondTheLimitIsRefused)
{
    // Siblings: 100 arrays of depth 63 and a final [] sit in one outer array, each reaching 64, so
    // the limit measures depth rather than total containers, and the outer array has 101 elements.
    // With a limit of 3, "[[[]], []]" reaches exactly 3.
    expectAccepted ({
        { "arrays at the limit", nestedArrays (depthLimit), [] (const juce::var& v) { EXPECT_EQ (depthOf (v), depthLimit); } },
        { "objects at the limit", nestedObjects (depthLimit), [] (const juce::var& v) { EXPECT_EQ (depthOf (v), depthLimit); } },
        { "siblings do not add up", "[" + juce::String::repeatedString (nestedArrays (depthLimit - 1) + ",", 100) + "[]]",
          [] (const juce::var& v) { EXPECT_EQ (v.size(), 101); } },
        { "another limit", "[[[]], []]", [] (const juce::var& v) { EXPECT_EQ (v.size(), 2); }, 3 },
    });

    // The mixed case is one object around 64 arrays, 65 levels. Each of the 100000 repeats of
    // [{"a": opens an array and an object, 200000 levels, refused for depth although the text
    // never closes. A limit of 0 refuses even [].
    expectRefused ({
        { "arrays beyond the limit", nestedArrays (depthLimit + 1), orvanta::json::tooDeepText },
        { "objects beyond the limit", nestedObjects (depthLimit + 1), orvanta::json::tooDeepText },
        { "mixed beyond the limit", "{\"a\": " + nestedArrays (depthLimit) + "}", orvanta::json::tooDeepText },
        { "200000 levels", nestedArrays (200000), orvanta::json::tooDeepText },
        { "200000 levels never closed", juce::String::repeatedString ("[{\"a\":", 100000), orvanta::json::tooDeepText },
        { "another limit", "[[[[]]]]", orvanta::json::tooDeepText, 3 },
        { "limit of none", "[]", orvanta::json::tooDeepText, 0 },
    });
}

TEST (JsonReader, EmptyPropertyNamesAreRefused)
{
    // The empty name is reported even when the text turns invalid right after it, and the empty
    // string inside the nested tags array is a value, not a name, so only {"" : 2} trips the
    // nested case.
    expectRefused ({
        { "at the top level", R"({"": 1})", orvanta::json::emptyNameText },
        { "after other names", R"({"id": 1, "": 2})", orvanta::json::emptyNameText },
        { "nested", R"([{"id": 1, "tags": [""], "a": {"b": {"" : 2}}}])", orvanta::json::emptyNameText },
        { "before the text turns invalid", R"({"": 1, x)", orvanta::json::emptyNameText },
    });

    // Empty strings stay legal as values, and a single blank is a non-empty name.
    expectAccepted ({
        { "empty strings as values", R"({"a": "", "b": ["", {"c": ""}]})",
          [] (const juce::var& v)
          {
              EXPECT_EQ (v["a"].toString(), "");
              EXPECT_EQ (v["b"][0].toString(), "");
              EXPECT_TRUE (v["b"][1]["c"].isString());
          } },
        { "a blank is a name", R"({" ": 1})", [] (const juce::var& v) { EXPECT_EQ ((int) v[" "], 1); } },
    });
}

// Every new name joins JUCE's global name pool at a cost that grows with the pool: a megabyte
// of different names took half a minute. The same names may come again as often as they like.
TEST (JsonReader, DifferentPropertyNamesAreLimited)
{
    // Builds an array of objects of up to eight members, each name n<j> used once with value j:
    // objectsWithNames (0, 10) gives [{"n0": 0, ... "n7": 7}, {"n8": 8, "n9": 9}].
    const auto objectsWithNames = [] (int from, int to)
    {
        juce::StringArray objects;

        for (int i = from; i < to; i += 8)
        {
            juce::StringArray members;

            for (int j = i; j < juce::jmin (i + 8, to); ++j)
                members.add ("\"n" + juce::String (j) + "\": " + juce::String (j));

            objects.add ("{" + members.joinIntoString (", ") + "}");
        }

        return "[" + objects.joinIntoString (", ") + "]";
    };

    // One name past maxDistinctNames is enough to refuse, and a text of 100000 different names
    // gets the same message.
    expectRefused ({ { "one name too many", objectsWithNames (0, orvanta::json::maxDistinctNames + 1), orvanta::json::tooManyNamesText },
                     { "a megabyte of names", objectsWithNames (0, 100000), orvanta::json::tooManyNamesText } });

    // Index maxDistinctNames / 8 - 1 picks the last object of the text at the limit. Five thousand
    // objects reusing the same four names, plus the closing {}, give 5001 elements, so repeated
    // names do not count again.
    expectAccepted ({
        { "names at the limit", objectsWithNames (0, orvanta::json::maxDistinctNames),
          [] (const juce::var& v) { EXPECT_EQ ((int) v[orvanta::json::maxDistinctNames / 8 - 1]["n1023"], 1023); } },
        { "the same names many times", "[" + juce::String::repeatedString (R"({"id": 1, "title": "t", "url": "u", "tags": "news"}, )", 5000) + "{}]",
          [] (const juce::var& v) { EXPECT_EQ (v.size(), 5001); } },
    });
}

TEST (JsonReader, NumbersKeepTheirKindAndValue)
{
    enum class Kind { integer, int64, floating };

    struct Case
    {
        const char* text;
        Kind kind;
        double value;
    };

    constexpr auto int64Min = std::numeric_limits<juce::int64>::min();
    constexpr auto int64Max = std::numeric_limits<juce::int64>::max();

    // Integers within int range become int, then int64 up to its ends, then double: 2147483648 is
    // one past the int maximum and becomes int64, 9223372036854775808 is one past the int64
    // maximum and becomes double. Any point or exponent gives a double; an exponent with leading
    // zeros is read by value, so e000000000000000003 means e3, and an exponent too small for a
    // double gives 0 rather than an error.
    const std::vector<Case> cases {
        { "0", Kind::integer, 0 },
        { "-0", Kind::integer, 0 },
        { "2147483647", Kind::integer, 2147483647.0 },
        { "-2147483648", Kind::integer, -2147483648.0 },
        { "2147483648", Kind::int64, 2147483648.0 },
        { "-2147483649", Kind::int64, -2147483649.0 },
        { "9223372036854775807", Kind::int64, (double) int64Max },
        { "-9223372036854775808", Kind::int64, (double) int64Min },
        { "9223372036854775808", Kind::floating, 9223372036854775808.0 },
        { "18446744073709551615", Kind::floating, 18446744073709551615.0 },
        { "-9223372036854775809", Kind::floating, -9223372036854775809.0 },
        { "99999999999999999999999", Kind::floating, 1.0e23 },
        { "-99999999999999999999999", Kind::floating, -1.0e23 },
        { "1.5", Kind::floating, 1.5 },
        { "1e2", Kind::floating, 100.0 },
        { "-0.5e-1", Kind::floating, -0.05 },
        { "2.5E+3", Kind::floating, 2500.0 },
        { "2.5e000000000000000003", Kind::floating, 2500.0 },
        { "123456789012345678901234.5e-3", Kind::floating, 123456789012345678901.2345 },
        { "1e-99999999999", Kind::floating, 0.0 },
        { "0.0e99999999999", Kind::floating, 0.0 },
        { "1.7976931348623157e308", Kind::floating, std::numeric_limits<double>::max() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto r = read (juce::String ("[") + c.text + "]");

        ASSERT_TRUE (r.result.wasOk()) << r.result.getErrorMessage();
        ASSERT_EQ (r.json.size(), 1);
        const auto& value = r.json[0];

        EXPECT_EQ (value.isInt(), c.kind == Kind::integer);
        EXPECT_EQ (value.isInt64(), c.kind == Kind::int64);
        EXPECT_EQ (value.isDouble(), c.kind == Kind::floating);
        // EXPECT_DOUBLE_EQ allows four units in the last place, so large values rounded to a
        // double still compare equal.
        EXPECT_DOUBLE_EQ ((double) value, c.value);
    }

    // The ends of the 64-bit range exactly, which a double cannot show.
    const auto ends = read ("[9223372036854775807, -9223372036854775808]");
    ASSERT_EQ (ends.json.size(), 2);
    EXPECT_EQ ((juce::int64) ends.json[0], int64Max);
    EXPECT_EQ ((juce::int64) ends.json[1], int64Min);
}

TEST (JsonReader, NumbersBeyondADoubleAndMalformedNumbersAreRefused)
{
    // Each exceeds the largest double, about 1.8e308: 1 followed by 400 zeros is 1e400, and a
    // negative value overflows just as a positive one does.
    const juce::StringArray beyondADouble { "[1e999]", "[-1e999]", "[1e9999999999]", "[1e99999999999]",
                                            "{\"id\": -1.5E+99999999999}", "[1" + juce::String::repeatedString ("0", 400) + "]" };

    for (const auto& text : beyondADouble)
    {
        SCOPED_TRACE (text);
        const auto r = read (text);

        EXPECT_TRUE (r.result.failed());
        EXPECT_TRUE (r.json.isVoid());
        EXPECT_TRUE (r.result.getErrorMessage().contains ("number overflow")) << r.result.getErrorMessage();
    }

    // Malformed numbers get the library's own message: JSON allows no leading zero, no plus sign,
    // no blank after the minus, and no point or exponent without digits.
    expectRefused ({
        { "a number with two exponents", "[0e9999999999e9999999999]", nullptr },
        { "a lone minus sign", "[-]", nullptr },
        { "a minus sign before a blank", "[- 5]", nullptr },
        { "a minus sign at the end", "[1, -", nullptr },
        { "a leading zero", "[012]", nullptr },
        { "a point without digits", "[1.]", nullptr },
        { "an exponent without digits", "[1e]", nullptr },
        { "a plus sign", "[+1]", nullptr },
    });
}

TEST (JsonReader, StringsAreReadFromUtf8)
{
    // The 5000 pairs of [{ inside a string give 10000 characters plus the escaped quote, 10001,
    // far past the depth limit, which counts only structural brackets. When a name repeats, the
    // later value replaces the earlier and the count stays at 2.
    expectAccepted ({
        { "escapes", R"(["q\"b\\s\/b\bf\fn\nr\rt\t"])",
          [] (const juce::var& v) { EXPECT_EQ (v[0].toString(), "q\"b\\s/b\bf\fn\nr\rt\t"); } },
        { "\\u escapes", R"(["\u0041\u00e9\u20AC"])",
          [] (const juce::var& v) { EXPECT_EQ (v[0].toString(), juce::String (juce::CharPointer_UTF8 ("A\xc3\xa9\xe2\x82\xac"))); } },
        { "a surrogate pair", R"(["\ud83c\udfb5"])",
          [] (const juce::var& v)
          {
              // The pair decodes to one code point, 0x1f3b5, so the juce::String has length 1.
              ASSERT_EQ (v[0].toString().length(), 1);
              EXPECT_EQ (v[0].toString()[0], (juce::juce_wchar) 0x1f3b5);
          } },
        { "UTF-8 in the text", juce::String (juce::CharPointer_UTF8 ("{\"n\xc3\xa4me\": \"\xf0\x9f\x8e\xb5\"}")),
          [] (const juce::var& v)
          {
              // Reads the property through the DynamicObject to check that the name, not only the
              // value, is decoded from UTF-8.
              auto* object = v.getDynamicObject();
              ASSERT_NE (object, nullptr);
              ASSERT_EQ (object->getProperties().size(), 1);
              EXPECT_EQ (object->getProperties().getName (0).toString(), juce::String (juce::CharPointer_UTF8 ("n\xc3\xa4me")));
              EXPECT_EQ (object->getProperties().getValueAt (0).toString()[0], (juce::juce_wchar) 0x1f3b5);
          } },
        { "brackets inside strings do not count", "[\"" + juce::String::repeatedString ("[{", 5000) + "\\\"\"]",
          [] (const juce::var& v) { EXPECT_EQ (v[0].toString().length(), 10001); } },
        { "the last of repeated names counts", R"({"a": 1, "b": 2, "a": "three"})",
          [] (const juce::var& v)
          {
              EXPECT_EQ (v.getDynamicObject()->getProperties().size(), 2);
              EXPECT_EQ (v["a"].toString(), "three");
          } },
    });

    // A juce::String can hold UTF-8 forms that are not well-formed: an encoded surrogate.
    const juce::String encodedSurrogate (juce::CharPointer_UTF8 ("[\"\xed\xa0\x80\"]"));
    // Confirms the juce::String kept the three bytes, so the case below really holds an encoded
    // surrogate.
    ASSERT_TRUE (encodedSurrogate.toStdString().find ("\xed\xa0\x80") != std::string::npos);

    // Only NUL, in a value or anywhere in a name, has a message of its own; lone or broken
    // surrogates, bad escapes, raw control characters, single quotes and open strings get the
    // library's.
    expectRefused ({
        { "a lone high surrogate", R"(["\ud800"])", nullptr },
        { "a lone low surrogate", R"(["\udc00 "])", nullptr },
        { "a high surrogate before a letter", R"(["\ud83cx"])", nullptr },
        { "a malformed \\u escape", R"(["\u12g4"])", nullptr },
        { "an unknown escape", R"(["\a"])", nullptr },
        { "a control character", "[\"a\tb\"]", nullptr },
        { "an encoded surrogate", encodedSurrogate, nullptr },
        { "single quotes", "['text']", nullptr },
        { "an unterminated string", "[\"text", nullptr },
        { "a NUL in a value", R"(["a\u0000b"])", orvanta::json::nulCharacterText },
        { "a NUL in a name", R"({"\u0000": 1})", orvanta::json::nulCharacterText },
        { "a NUL after a name", R"({"id\u0000": 1})", orvanta::json::nulCharacterText },
    });

    // The parser's message quotes what it last read, which may be a piece of a multi-byte form;
    // it used to be read into the error text past its end. The message stays readable text.
    for (const auto* bytes : { "{\xc0\x8d", "[\"\xe2\x82", "[\xf0", "{\"a\": \xc3\xa9}" })
    {
        SCOPED_TRACE (bytes);
        const auto text = juce::String::createStringFromData (bytes, (int) std::strlen (bytes));
        const auto r = read (text);

        EXPECT_TRUE (r.result.failed());
        EXPECT_TRUE (r.result.getErrorMessage().startsWith ("[json.exception.")) << r.result.getErrorMessage();
        // The allowed set runs from the blank to the tilde, so the message may hold only printable
        // ASCII.
        EXPECT_TRUE (r.result.getErrorMessage().containsOnly (" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"))
            << r.result.getErrorMessage();
    }
}

TEST (JsonReader, LiteralsAndContainersAreBuiltAsTheLibraryHoldsThem)
{
    // null becomes a void var, yet the property holding it still exists, and object properties
    // keep text order, with "list" first.
    expectAccepted ({
        { "literals", "[true, false, null]",
          [] (const juce::var& v)
          {
              ASSERT_EQ (v.size(), 3);
              EXPECT_TRUE (v[0].isBool());
              EXPECT_TRUE ((bool) v[0]);
              EXPECT_TRUE (v[1].isBool());
              EXPECT_FALSE ((bool) v[1]);
              EXPECT_TRUE (v[2].isVoid());
          } },
        { "null as a property", R"({"a": null})",
          [] (const juce::var& v)
          {
              EXPECT_TRUE (v.hasProperty ("a"));
              EXPECT_TRUE (v["a"].isVoid());
          } },
        { "nested containers in order", R"({"list": [1, {"b": "c"}, [], {}], "empty": {}})",
          [] (const juce::var& v)
          {
              ASSERT_NE (v.getDynamicObject(), nullptr);
              const auto& list = v["list"];
              ASSERT_TRUE (list.isArray());
              ASSERT_EQ (list.size(), 4);
              EXPECT_EQ ((int) list[0], 1);
              EXPECT_EQ (list[1]["b"].toString(), "c");
              EXPECT_TRUE (list[2].isArray());
              EXPECT_EQ (list[2].size(), 0);
              EXPECT_NE (list[3].getDynamicObject(), nullptr);
              EXPECT_NE (v["empty"].getDynamicObject(), nullptr);
              EXPECT_EQ (v.getDynamicObject()->getProperties().getName (0).toString(), "list");
          } },
    });

    // The grammar is strict JSON: no comments, trailing commas or unquoted names.
    expectRefused ({
        { "a missing comma", "[1 2]", nullptr },
        { "a trailing comma", "[1,]", nullptr },
        { "a name without quotes", "{a: 1}", nullptr },
        { "a comment", "[1 /* two */]", nullptr },
        { "an unclosed array", "[1", nullptr },
        { "an unclosed object", "{\"a\": 1", nullptr },
        { "a misspelt literal", "[nul]", nullptr },
    });
}

TEST (JsonReader, OnlyAnObjectOrAnArrayIsReadAtTheTopLevel)
{
    // Empty or blank text succeeds with a void value. Reading stops at the end of the first
    // container, so what follows is never checked: a bad literal, an empty name, an overflowing
    // number, a lone surrogate, or a 65th open bracket after 64 closed levels.
    expectAccepted ({
        { "empty text", "", [] (const juce::var& v) { EXPECT_TRUE (v.isVoid()); } },
        { "whitespace only", " \t\r\n ", [] (const juce::var& v) { EXPECT_TRUE (v.isVoid()); } },
        { "whitespace around", "\n [1] \n", [] (const juce::var& v) { EXPECT_EQ (v.size(), 1); } },
        { "text after the array is not read", R"([1] -x {"": 99999999999999999999999} 1e999 [[[)",
          [] (const juce::var& v) { EXPECT_EQ (v.size(), 1); } },
        { "text after the object is not read", R"({"a": 1}} \ud800)", [] (const juce::var& v) { EXPECT_EQ ((int) v["a"], 1); } },
        { "text after the limit's last level is not read", nestedArrays (depthLimit) + "[",
          [] (const juce::var& v) { EXPECT_EQ (depthOf (v), depthLimit); } },
    });

    // A valid scalar at the top gets notContainerText, while text that is no JSON at all gets the
    // library's own message.
    expectRefused ({
        { "a number", "5", orvanta::json::notContainerText },
        { "a string", "\"text\"", orvanta::json::notContainerText },
        { "true", "true", orvanta::json::notContainerText },
        { "null", "null", orvanta::json::notContainerText },
        { "a plain word", "maintenance", nullptr },
        { "an html page", "<html><body>Oops</body></html>", nullptr },
        { "a closing bracket", "]", nullptr },
    });
}
