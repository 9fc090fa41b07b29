#pragma once

#include <juce_core/juce_core.h>

// Outside JSON text on its way to the library's parser (juce::JSON::parse). That parser
// recurses once per bracket, adds up integer digits in a signed 64-bit value without a check,
// adds up exponent digits in an int without a check, and asserts on an empty property name and
// on a minus sign that no digit follows. The screen looks at exactly the text the parser would
// read (from the first bracket to the end of the top-level value) and either passes it on,
// passes it on with the overflowing numbers rewritten to the same value in a form the parser
// reads safely, or refuses it.
namespace orvanta::jsonscreen
{
enum class Refusal
{
    none,
    tooDeep,           // brackets nested deeper than the limit
    emptyPropertyName, // "" where a property name is read
    minusWithoutDigit  // a minus sign not followed by a digit
};

struct Screened
{
    Refusal refusal = Refusal::none;
    juce::String text; // what to give the parser; only meaningful when nothing was refused
};

/** Screens text for the library's parser; maxDepth limits the bracket nesting. */
Screened screen (const juce::String& text, int maxDepth);
} // namespace orvanta::jsonscreen
