#include "services/JsonScreen.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::jsonscreen
{
namespace
{
    bool isDigit (char c) { return c >= '0' && c <= '9'; }

    /** Whitespace that the parser skips as well (its own rule may take more characters). */
    bool isAsciiSpace (char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    std::string_view withoutLeadingZeros (std::string_view digits)
    {
        const auto first = digits.find_first_not_of ('0');
        return first == std::string_view::npos ? std::string_view() : digits.substr (first);
    }

    /** Index just past the string that opens at start: as in the parser, a backslash takes
        the next character with it and only the opening quote character closes the string. */
    size_t endOfString (std::string_view s, size_t start)
    {
        const auto quote = s[start];

        for (auto i = start + 1; i < s.size(); ++i)
        {
            if (s[i] == '\\')
                ++i;
            else if (s[i] == quote)
                return i + 1;
        }

        return s.size();
    }

    /** A number as the parser takes it from its first digit: the integer digits, then (read by
        the library's double reader) one fraction and an exponent that has digits. */
    struct Number
    {
        std::string_view integerDigits, fractionDigits, exponentDigits;
        bool negativeExponent = false;
        size_t end = 0;
    };

    Number readNumber (std::string_view s, size_t start)
    {
        const auto digitsFrom = [s] (size_t from)
        {
            while (from < s.size() && isDigit (s[from]))
                ++from;

            return from;
        };

        Number number;
        auto end = digitsFrom (start);
        number.integerDigits = s.substr (start, end - start);

        if (end < s.size() && s[end] == '.')
        {
            const auto fractionEnd = digitsFrom (end + 1);
            number.fractionDigits = s.substr (end + 1, fractionEnd - end - 1);
            end = fractionEnd;
        }

        if (end < s.size() && (s[end] == 'e' || s[end] == 'E'))
        {
            auto digitsStart = end + 1;
            const bool negative = digitsStart < s.size() && s[digitsStart] == '-';

            if (digitsStart < s.size() && (s[digitsStart] == '-' || s[digitsStart] == '+'))
                ++digitsStart;

            if (const auto exponentEnd = digitsFrom (digitsStart); exponentEnd > digitsStart)
            {
                number.exponentDigits = s.substr (digitsStart, exponentEnd - digitsStart);
                number.negativeExponent = negative;
                end = exponentEnd;
            }
        }

        number.end = end;
        return number;
    }

    /** The parser adds the integer digits up in a signed 64-bit value and the exponent digits
        in an int, neither of them checked. Nine exponent digits leave room for what the double
        reader adds to the exponent for integer digits beyond its precision (one at most for an
        integer that fits in 64 bits). */
    bool overflowsInParser (const Number& number)
    {
        constexpr std::string_view int64Max = "9223372036854775807";
        constexpr size_t maxExponentDigits = 9;

        const auto integer = withoutLeadingZeros (number.integerDigits);
        const bool integerOverflows = integer.size() > int64Max.size()
                                      || (integer.size() == int64Max.size() && integer > int64Max);

        return integerOverflows || withoutLeadingZeros (number.exponentDigits).size() > maxExponentDigits;
    }

    /** The same value written as "0.<digits>e<exponent>": the parser gives that straight to its
        double reader, with a zero integer part and an exponent that fits. */
    std::string safeNumberText (const Number& number)
    {
        std::string digits (number.integerDigits);
        digits += number.fractionDigits;

        const auto firstSignificant = digits.find_first_not_of ('0');

        if (firstSignificant == std::string::npos)
            return "0.0";

        // Far beyond the range of a double either way, and within what the reader adds up.
        constexpr long long exponentLimit = 999'999'999;

        long long exponent = 0;

        for (const auto digit : withoutLeadingZeros (number.exponentDigits))
            exponent = std::min (exponent * 10 + (digit - '0'), 10 * exponentLimit);

        if (number.negativeExponent)
            exponent = -exponent;

        // value = 0.<significant digits> x 10^(integer digits - leading zeros + exponent)
        exponent += (long long) number.integerDigits.size() - (long long) firstSignificant;
        exponent = std::clamp (exponent, -exponentLimit, exponentLimit);

        return "0." + digits.substr (firstSignificant) + "e" + std::to_string (exponent);
    }
} // namespace

Screened screen (const juce::String& text, int maxDepth)
{
    const auto utf8 = text.toStdString();
    const std::string_view s (utf8);

    // Any other printable first character makes the parser fail right there. (Other characters
    // may be whitespace to the library, so the text is screened then.)
    if (const auto first = std::find_if_not (s.begin(), s.end(), isAsciiSpace); first != s.end())
    {
        const auto c = (unsigned char) *first;

        if (c > ' ' && c < 0x7f && c != '[' && c != '{')
            return { Refusal::none, text };
    }

    std::vector<bool> containers; // true for an object, innermost last
    bool nameExpected = false;    // the next string is read as a property name
    std::string rewritten;
    bool anyRewritten = false;
    size_t copiedUpTo = 0;

    for (size_t i = 0; i < s.size();)
    {
        const auto c = s[i];

        if (c == '"' || c == '\'')
        {
            if (c == '"' && nameExpected && i + 1 < s.size() && s[i + 1] == '"')
                return { Refusal::emptyPropertyName, {} };

            nameExpected = false;
            i = endOfString (s, i);
        }
        else if (c == '[' || c == '{')
        {
            if ((int) containers.size() >= maxDepth)
                return { Refusal::tooDeep, {} };

            containers.push_back (c == '{');
            nameExpected = c == '{';
            ++i;
        }
        else if (c == ']' || c == '}')
        {
            if (! containers.empty())
                containers.pop_back();

            nameExpected = false;
            ++i;

            // The end of the top-level value: the parser reads nothing after it.
            if (containers.empty())
                break;
        }
        else if (c == ',')
        {
            nameExpected = ! containers.empty() && containers.back();
            ++i;
        }
        else if (c == ':')
        {
            nameExpected = false;
            ++i;
        }
        else if (c == '-')
        {
            // The parser skips whitespace after a minus sign and then takes the next character
            // as the first digit, whatever it is.
            auto next = i + 1;

            while (next < s.size() && isAsciiSpace (s[next]))
                ++next;

            if (next == s.size() || ! isDigit (s[next]))
                return { Refusal::minusWithoutDigit, {} };

            i = next;
        }
        else if (isDigit (c))
        {
            const auto number = readNumber (s, i);

            if (overflowsInParser (number))
            {
                rewritten.append (s.substr (copiedUpTo, i - copiedUpTo));
                rewritten += safeNumberText (number);
                copiedUpTo = number.end;
                anyRewritten = true;
            }

            i = number.end;
        }
        else
        {
            ++i;
        }
    }

    if (! anyRewritten)
        return { Refusal::none, text };

    rewritten.append (s.substr (copiedUpTo));
    return { Refusal::none, juce::String::fromUTF8 (rewritten.data(), (int) rewritten.size()) };
}
} // namespace orvanta::jsonscreen
