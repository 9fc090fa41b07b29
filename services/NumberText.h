#pragma once

#include <juce_core/juce_core.h>

// Numbers in outside text: host state, preset files, the settings file, newsfeed.xml and
// values a host or the user types. Every number is read the way JUCE's String::getDoubleValue
// and getIntValue read it (the leading number of the text, 0 when there is none), but with a
// reader that has no undefined behaviour on any input: exponents of any length, integers of
// any length, and no more than the text it was given.
namespace orvanta::numbertext
{
/** Leading blanks, an optional sign, then "nan", "inf" or digits with at most one decimal point
    and an optional exponent ("e", an optional sign, digits). Values beyond the range of a
    double read as infinity, values below it as zero. No number gives 0. */
double readDouble (const juce::String& text);

/** Leading blanks, an optional minus sign, then the leading digits; values beyond the int
    range are clamped to it. No digits give 0. */
int readInt (const juce::String& text);

/** The attribute read with readDouble, or fallback when the element has no such attribute. */
double doubleAttribute (const juce::XmlElement& element, juce::StringRef name, double fallback = 0.0);

/** The attribute read with readInt, or fallback when the element has no such attribute. */
int intAttribute (const juce::XmlElement& element, juce::StringRef name, int fallback = 0);
} // namespace orvanta::numbertext
