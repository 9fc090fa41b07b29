#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// What every fuzz target shares: one set-up of the process (JUCE, a private data folder, no
// network configuration) and the way a violated property is reported.
namespace fuzzsupport
{
/** Sets the process up on the first call and returns the temporary data folder that
    LUNAPORT_DATA_HOME names. Clears LUNAPORT_NEWS_URL (the processor then never asks for the
    newsfeed) and every proxy variable (requests go to loopback directly), initialises JUCE with
    this thread as the message thread and, in campaign builds, makes JUCE assertions fatal. */
const juce::File& setUp (const char* targetName);

/** The last step of a target's set-up: when the program ends normally, the target's own objects
    are released first (releaseTargetObjects), then JUCE is shut down and the data folder
    deleted. Registered after everything long-lived exists, so that this runs before the static
    objects that JUCE's leak detector counts with go away. */
void tearDownAtExit (std::function<void()> releaseTargetObjects);

/** Makes the file hold exactly the bytes (an empty input gives an empty file, not a missing
    one); aborts when it cannot be written. */
void writeInputFile (const juce::File& file, const void* data, size_t size);

/** The properties one input violated; abortIfAny prints them all and aborts. */
class Findings
{
public:
    void add (const juce::String& message) { messages.add (message); }
    void check (bool holds, const juce::String& message)
    {
        if (! holds)
            add (message);
    }

    void abortIfAny() const;

private:
    juce::StringArray messages;
};

/** Prints the message (prefixed with the target's name) to stderr and aborts. */
[[noreturn]] void fail (const juce::String& message);
} // namespace fuzzsupport
