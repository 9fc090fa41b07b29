#pragma once

#include <juce_core/juce_core.h>

// Outside JSON text (the news service's answers) read with nlohmann-json's event parser into a
// juce::var: arrays as juce::Array<var>, objects as juce::DynamicObject. Nothing recurses on the
// input, and reading stops at the first thing refused.
namespace orvanta::json
{
/** Reads text that holds one JSON object or array and stores it in result.

    - Empty text, or text of JSON whitespace only, reads as a void value and succeeds.
    - Anything but an object or an array at the top level fails.
    - Text after the complete top-level value is not read.
    - Containers nested deeper than maxDepth fail with tooDeepText, an empty property name
      with emptyNameText, more than maxDistinctNames different property names with
      tooManyNamesText, and a string or name holding a NUL character (which a juce::String
      cannot hold) with nulCharacterText.
    - Integers that fit in an int read as int, other 64-bit signed integers as int64 and larger
      ones as double; numbers with a fraction or an exponent as double. A number beyond the
      range of a double fails.
    - null reads as a void value; of repeated property names the last one counts.
    - Other errors carry the parser's own message.

    On failure result is void. */
juce::Result parse (const juce::String& text, int maxDepth, juce::var& result);

/** Each new property name joins JUCE's global pool of names, whose cost grows with its size; a
    megabyte of different names would keep the reader busy for half a minute. The news list
    uses four. */
constexpr int maxDistinctNames = 1024;

constexpr const char* tooDeepText = "JSON nesting too deep";
constexpr const char* emptyNameText = "JSON property name empty";
constexpr const char* tooManyNamesText = "JSON has too many different property names";
constexpr const char* nulCharacterText = "JSON string holds a NUL character";
constexpr const char* notContainerText = "JSON top level is neither an object nor an array";
} // namespace orvanta::json
