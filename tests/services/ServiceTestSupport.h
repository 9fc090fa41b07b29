#pragma once

#include "support/MessageLoop.h"
#include "support/ScopedEnvironment.h"
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>

// Small helpers shared by the services tests: environment variables set for one test, a
// temporary base folder, and bounded waiting that keeps the message loop running.
namespace servicetests
{
using testsupport::ScopedEnvironment;

/** Clears every variable through which libcurl (or another HTTP client) may pick a proxy; the
    environment puts them back when it goes. */
inline void clearProxySettings (ScopedEnvironment& environment)
{
    for (const auto* name : { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                              "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY" })
        environment.unset (name);
}

/** A fresh empty folder, deleted with everything in it on destruction. */
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("lunaport-services-", "", false))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    const juce::File& get() const { return folder; }

private:
    juce::File folder;
};

/** A temporary base folder installed as LUNAPORT_DATA_HOME for the lifetime of the object. */
class TemporaryBaseFolder
{
public:
    TemporaryBaseFolder()
    {
        environment.set ("LUNAPORT_DATA_HOME", base.get().getFullPathName());
    }

    const juce::File& get() const { return base.get(); }

    juce::File makerFolder() const { return base.get().getChildFile ("Orvanta"); }
    juce::File settingsFolder() const { return makerFolder().getChildFile ("Settings"); }
    juce::File settingsFile() const { return settingsFolder().getChildFile ("Lunaport VX417.ors"); }
    juce::File presetsFolder() const { return makerFolder().getChildFile ("Presets/Lunaport VX417"); }
    juce::File newsfeedFile() const { return settingsFolder().getChildFile ("newsfeed.xml"); }

private:
    TemporaryFolder base;
    ScopedEnvironment environment;
};

/** Runs the message loop until the condition holds or the deadline passes; true when it held. */
inline bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 20000)
{
    return testsupport::runMessageLoopUntil (condition, timeoutMs);
}

/** Waits (without the message loop) until the condition holds or the deadline passes. */
inline bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 20000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::Thread::sleep (5);
    }

    return true;
}

inline juce::String readBytes (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data.toString();
}
} // namespace servicetests
