#include <gtest/gtest.h>

#include "services/NumberText.h"

#include <cstring>
#include <limits>

using orvanta::numbertext::readDouble;
using orvanta::numbertext::readInt;

namespace
{
/** Same value, NaN matching NaN and the sign of zero and infinity counting. */
bool sameDouble (double a, double b)
{
    if (std::isnan (a) || std::isnan (b))
        return std::isnan (a) && std::isnan (b);

    return std::memcmp (&a, &b, sizeof (double)) == 0 || (a == 0.0 && b == 0.0);
}
} // namespace

// Every number JUCE's own reader reads correctly keeps its value: the texts that the product and
// other tools write, and the oddities of the format (signs, a bare decimal point, an exponent
// without digits, words, trailing text).
TEST (NumberText, DoublesReadAsJucesReaderReadsThem)
{
    const char* const texts[] = {
        "0.5", "1.0", "0.0", "0.3921568691730499", "0.3499999940395355", "1e-05", "1.234e-07", "2.5",
        "-0.125", "+2", " \t\r\n 7", ".25", "5.", "-.5", "1e5", "1E+5", "1e-5", "1e", "1e+", "1e-",
        "1.2.3", "12abc", "abc", "", "-", "+", ".", "e5", "0x10", "1,5", "00012.50", "-0", "nan", "NaN",
        "-nan", "inf", "-inf", "Infinity", "+inf", "INF", "1e308", "1.7976931348623157e308", "1e309",
        "-1e309", "1e-300", "1e-400", "123456789012345678", "3.4e38", "-3.4e38", "100", "1e10",
        "0.1e1", "9007199254740993", "not a number", "1 2", "--1", "-+1", "+-1",
    };

    for (const auto* text : texts)
        EXPECT_TRUE (sameDouble (readDouble (text), juce::String (text).getDoubleValue()))
            << "'" << text << "': " << readDouble (text) << " vs " << juce::String (text).getDoubleValue();

    // Numbers as written with up to 17 significant digits, over the whole range of exponents.
    juce::Random random (417);

    for (int i = 0; i < 20000; ++i)
    {
        const auto mantissa = random.nextDouble() * 10.0;
        const auto exponent = random.nextInt ({ -300, 300 });
        const auto digits = 1 + random.nextInt (17);
        char text[64];
        std::snprintf (text, sizeof (text), "%s%.*ge%d", random.nextBool() ? "-" : "", digits, mantissa, exponent);

        ASSERT_TRUE (sameDouble (readDouble (text), juce::String (text).getDoubleValue())) << text;
    }
}

// Texts on which JUCE's reader overflows a signed int (an exponent of ten digits or more) or
// that are longer than it looks at: read here with the value they stand for.
TEST (NumberText, LongExponentsAndLongNumbersReadWithTheirValue)
{
    constexpr auto inf = std::numeric_limits<double>::infinity();

    const struct { const char* text; double expected; } cases[] = {
        { "1e9999999999", inf },
        { "-1e9999999999", -inf },
        { "1e+99999999999999999999999999", inf },
        { "1e-9999999999", 0.0 },
        { "-1e-9999999999", -0.0 },
        { "0e9999999999", 0.0 },
        { "0.000e9999999999", 0.0 },
        { "0e9999999999e9999999999", 0.0 },
        { "0.0001e-99999999999999999999", 0.0 },
        { "1e0000000000000000000000000000005", 1e5 },
        { "123456789012345678901234567890e-29", 1.2345678901234568 },
        { "0.000000000000000000000000000001e30", 1.0 },
        { "2e-310", 2e-310 },
        { "4.9e-324", 4.9406564584124654e-324 }, // JUCE flushes exponents below -308 to zero
    };

    for (const auto& c : cases)
        EXPECT_TRUE (sameDouble (readDouble (c.text), c.expected)) << c.text << " read as " << readDouble (c.text);

    // A mantissa of many digits moved back by a long exponent.
    const auto longMantissa = "1" + std::string (5000, '0') + "e-5000";
    EXPECT_EQ (readDouble (longMantissa), 1.0);
    const auto tinyFraction = "0." + std::string (5000, '0') + "25e5001";
    EXPECT_EQ (readDouble (tinyFraction), 2.5);
}

// Integers as JUCE reads them (blanks, a sign, the leading digits), except
// that values beyond the int range are clamped where JUCE wraps them round or overflows.
TEST (NumberText, IntegersReadTheLeadingDigitsAndClampToTheIntRange)
{
    constexpr auto intMax = std::numeric_limits<int>::max();
    constexpr auto intMin = std::numeric_limits<int>::min();

    const struct { const char* text; int expected; } cases[] = {
        { "12", 12 }, { " -7", -7 }, { "\t\n42 ", 42 }, { "+5", 5 }, { " +17x", 17 }, { "+-5", 0 }, { "-+5", 0 }, { "+", 0 }, { "", 0 }, { "abc", 0 }, { "-", 0 },
        { "12abc", 12 }, { "1.9", 1 }, { "-1.9", -1 }, { "1e5", 1 }, { "007", 7 }, { "1132", 1132 },
        { "2147483647", intMax }, { "-2147483647", -intMax }, { "-2147483648", intMin },
        { "2147483648", intMax }, { "-2147483649", intMin }, { "4294967297", intMax },
        { "99999999999999999999999999999", intMax }, { "-99999999999999999999999999999", intMin },
    };

    for (const auto& c : cases)
        EXPECT_EQ (readInt (c.text), c.expected) << "'" << c.text << "'";

    // Within the int range, exactly JUCE's values.
    for (const auto* text : { "0", "-0", "1", "-1", "  123", "65535", "-32768", "2000000000", "+1", "+0", " +42" })
        EXPECT_EQ (readInt (text), juce::String (text).getIntValue()) << text;
}

TEST (NumberText, AttributesFallBackOnlyWhenMissing)
{
    juce::XmlElement element ("E");
    element.setAttribute ("number", "0.25");
    element.setAttribute ("count", "17");
    element.setAttribute ("word", "none");

    EXPECT_EQ (orvanta::numbertext::doubleAttribute (element, "number", 9.0), 0.25);
    EXPECT_EQ (orvanta::numbertext::doubleAttribute (element, "word", 9.0), 0.0);
    EXPECT_EQ (orvanta::numbertext::doubleAttribute (element, "missing", 9.0), 9.0);
    EXPECT_EQ (orvanta::numbertext::intAttribute (element, "count", 5), 17);
    EXPECT_EQ (orvanta::numbertext::intAttribute (element, "word", 5), 0);
    EXPECT_EQ (orvanta::numbertext::intAttribute (element, "missing", 5), 5);
}
