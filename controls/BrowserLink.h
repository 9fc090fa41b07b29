#pragma once

#include <juce_core/juce_core.h>

// Opening web links in the user's browser. Links can come from the network (the newsfeed),
// so only plain web addresses are ever opened, and the browser is started directly with the
// address as its one argument: no shell ever sees the text.
namespace orvanta::browser
{

/** True for an http or https address with a host part and no blank or control character
    (the scheme in any case). Everything else (javascript:, file:, mailto:, relative or empty
    text) is refused. */
bool isWebAddress (const juce::String& link);

/** Opens the address in the default browser when isWebAddress() accepts it; returns whether
    a browser was started. Nothing is shown when it fails. */
bool openWebAddress (const juce::String& link);

} // namespace orvanta::browser
