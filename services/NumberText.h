#pragma once

#include <juce_core/juce_core.h>

#include "services/XmlFiles.h"

#include <string>
#include <string_view>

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
double readDouble (std::string_view utf8);
double readDouble (const juce::String& text);
inline double readDouble (const std::string& utf8) { return readDouble (std::string_view (utf8)); }
inline double readDouble (const char* utf8) { return readDouble (std::string_view (utf8)); }

/** Leading blanks, an optional sign, then the leading digits; values beyond the int range are
    clamped to it. No digits give 0. */
int readInt (std::string_view utf8);
int readInt (const juce::String& text);
inline int readInt (const std::string& utf8) { return readInt (std::string_view (utf8)); }
inline int readInt (const char* utf8) { return readInt (std::string_view (utf8)); }

/** The attribute read with readDouble, or fallback when the element has no such attribute. */
double doubleAttribute (const juce::XmlElement& element, juce::StringRef name, double fallback = 0.0);
double doubleAttribute (const xmlfiles::Element& element, std::string_view name, double fallback = 0.0);

/** The attribute read with readInt, or fallback when the element has no such attribute. */
int intAttribute (const juce::XmlElement& element, juce::StringRef name, int fallback = 0);
int intAttribute (const xmlfiles::Element& element, std::string_view name, int fallback = 0);
} // namespace orvanta::numbertext
