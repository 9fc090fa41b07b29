#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Running the message loop from a test: the test program's main thread is the message thread.
namespace testsupport
{
/** Runs the message loop until the condition holds or `timeoutMs` have passed; true when it
    held. The timeout is a generous limit, never an expectation about timing. */
inline bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}

/** Delivers what is already posted (asynchronous notifications, menu results, clicks). */
inline void runMessageLoopFor (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}
} // namespace testsupport
