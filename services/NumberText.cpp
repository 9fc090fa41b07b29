/*
 * Reads numbers from text leniently and never fails: blanks are skipped, then an optional sign and
 * digits, and text that starts no number reads as 0. readDouble rebuilds what it found as plain
 * text for std::from_chars, with the exponent clamped, and turns a value out of range into
 * infinity or zero depending on where its first significant digit stands. The attribute helpers
 * read through these parsers for both juce::XmlElement and xmlfiles::Element and use the fallback
 * only when the attribute is missing; one that is present but unreadable gives 0.
 */
#include "services/NumberText.h"

#include "services/TextBytes.h"

#include <charconv>
#include <limits>
#include <string>
#include <string_view>

namespace orvanta::numbertext
{
namespace
{
    bool isDigit (char c) { return c >= '0' && c <= '9'; }

    bool matchesWord (std::string_view s, size_t at, std::string_view lowerCaseWord)
    {
        // OR-ing with 0x20 lowers an ASCII capital, so "NaN" and "INF" match; only the prefix is
        // checked, so "Infinity" matches "inf".
        if (s.size() - at < lowerCaseWord.size())
            return false;

        for (size_t i = 0; i < lowerCaseWord.size(); ++i)
            if ((char) (s[at + i] | 0x20) != lowerCaseWord[i])
                return false;

        return true;
    }

    size_t digitsFrom (std::string_view s, size_t i)
    {
        while (i < s.size() && isDigit (s[i]))
            ++i;

        return i;
    }

    /** Where a number that from_chars could not represent lies: above the range of a double
        when its first significant digit stands at a decimal position of 10^0 or higher. */
    bool isAboveRange (std::string_view integerDigits, std::string_view fractionDigits, long long exponent)
    {
        const auto firstInteger = integerDigits.find_first_not_of ('0');

        // With "00123" and exponent -2 the first significant digit gives 3 - 1 - 2 = 0 >= 0, so
        // above; for "0.005e5" the fraction gives 5 - 2 - 1 = 2 >= 0, above again. Any other
        // out-of-range value underflowed.
        if (firstInteger != std::string_view::npos)
            return exponent + (long long) (integerDigits.size() - firstInteger) - 1 >= 0;

        const auto firstFraction = fractionDigits.find_first_not_of ('0');
        return firstFraction != std::string_view::npos && exponent - (long long) firstFraction - 1 >= 0;
    }
} // namespace

double readDouble (std::string_view utf8)
{
    const auto s = utf8.substr (textbytes::skipBlanks (utf8));
    size_t i = 0;
    bool negative = false;

    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';

    // The sign is read but not used for NaN, so "-nan" still gives a quiet NaN.
    if (matchesWord (s, i, "nan"))
        return std::numeric_limits<double>::quiet_NaN();

    if (matchesWord (s, i, "inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    const auto integerEnd = digitsFrom (s, i);
    const auto integerDigits = s.substr (i, integerEnd - i);
    std::string_view fractionDigits;
    auto end = integerEnd;

    if (end < s.size() && s[end] == '.')
    {
        const auto fractionEnd = digitsFrom (s, end + 1);
        fractionDigits = s.substr (end + 1, fractionEnd - end - 1);
        end = fractionEnd;
    }

    // Text such as ".", "+" or "abc" has no digits at all and reads as 0.0.
    if (integerDigits.empty() && fractionDigits.empty())
        return 0.0;

    // The exponent counts only when digits follow its letter and sign. Its value is kept within
    // a bound far beyond anything a document of at most a few MiB of digits can shift back.
    long long exponent = 0;
    std::string exponentText;

    if (end < s.size() && (s[end] == 'e' || s[end] == 'E'))
    {
        auto digitsStart = end + 1;
        const bool negativeExponent = digitsStart < s.size() && s[digitsStart] == '-';

        if (digitsStart < s.size() && (s[digitsStart] == '-' || s[digitsStart] == '+'))
            ++digitsStart;

        if (const auto exponentEnd = digitsFrom (s, digitsStart); exponentEnd > digitsStart)
        {
            constexpr long long bound = 1'000'000'000;

            // Clamped at every step, so even thousands of exponent digits cannot overflow a long
            // long; "1e99999999999" keeps exponent 1000000000.
            for (auto c : s.substr (digitsStart, exponentEnd - digitsStart))
                exponent = std::min (exponent * 10 + (c - '0'), bound);

            if (negativeExponent)
                exponent = -exponent;

            // Without digits the letter is ignored: "5e" and "5e+" both read as 5.
            exponentText = "e" + std::to_string (exponent);
        }
    }

    std::string number (negative ? "-" : "");
    // std::from_chars takes no leading '+', so only a minus is written; a missing integer part
    // becomes "0", so ".5" becomes "0.5".
    number += integerDigits.empty() ? std::string_view ("0") : integerDigits;

    if (! fractionDigits.empty())
        number.append (".").append (fractionDigits);

    number += exponentText;

    double value = 0.0;
    const auto result = std::from_chars (number.data(), number.data() + number.size(), value);

    // In this case from_chars leaves value as it was, so the result comes from the digits: "1e400"
    // gives infinity and "-1e-400" gives -0.0.
    if (result.ec == std::errc::result_out_of_range)
    {
        value = isAboveRange (integerDigits, fractionDigits, exponent) ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -value : value;
    }

    return result.ec == std::errc() ? value : 0.0;
}

int readInt (std::string_view utf8)
{
    const auto s = utf8.substr (textbytes::skipBlanks (utf8));
    size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';

    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;

    // Accumulated in 64 bits and held just beyond the int range, so it can never overflow.
    constexpr long long limit = (long long) std::numeric_limits<int>::max() + 1;
    long long magnitude = 0;

    // The limit is INT_MAX + 1, so "-2147483648" reaches INT_MIN exactly, while "99999999999"
    // stops at 2147483648 and jlimit brings it down to INT_MAX.
    for (; i < s.size() && isDigit (s[i]); ++i)
        magnitude = std::min (magnitude * 10 + (s[i] - '0'), limit);

    const auto value = negative ? -magnitude : magnitude;
    return (int) juce::jlimit ((long long) std::numeric_limits<int>::min(), (long long) std::numeric_limits<int>::max(), value);
}

double readDouble (const juce::String& text)
{
    return readDouble (textbytes::utf8Of (text));
}

int readInt (const juce::String& text)
{
    return readInt (textbytes::utf8Of (text));
}

double doubleAttribute (const juce::XmlElement& element, juce::StringRef name, double fallback)
{
    // An attribute that is present but empty reads as 0.0, not as fallback.
    return element.hasAttribute (name) ? readDouble (element.getStringAttribute (name)) : fallback;
}

double doubleAttribute (const xmlfiles::Element& element, std::string_view name, double fallback)
{
    const auto* value = element.findAttribute (name);
    return value != nullptr ? readDouble (*value) : fallback;
}

int intAttribute (const juce::XmlElement& element, juce::StringRef name, int fallback)
{
    return element.hasAttribute (name) ? readInt (element.getStringAttribute (name)) : fallback;
}

int intAttribute (const xmlfiles::Element& element, std::string_view name, int fallback)
{
    const auto* value = element.findAttribute (name);
    return value != nullptr ? readInt (*value) : fallback;
}
} // namespace orvanta::numbertext
