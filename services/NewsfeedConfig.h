#pragma once

#include <juce_core/juce_core.h>

namespace orvanta
{
/** Where the newsfeed comes from. Nothing of it is built into the program: it is read from the
    environment of the host process. The credential is never logged or shown. */
struct NewsfeedConfig
{
    static constexpr const char* addressVariable = "LUNAPORT_NEWS_URL";
    static constexpr const char* endpointVariable = "LUNAPORT_NEWS_PATH";
    static constexpr const char* credentialVariable = "LUNAPORT_NEWS_CREDENTIAL";
    static constexpr const char* tagVariable = "LUNAPORT_NEWS_TAG";

    juce::String address;    // service base address, e.g. https://news.example.com/api
    juce::String endpoint;   // path of the news list below the address
    juce::String credential; // "user:password" for HTTP Basic authorization
    juce::String newsTag;    // the plug-in's own tag in the news list

    static NewsfeedConfig fromEnvironment();
};
} // namespace orvanta
