/*
 * Fills a NewsfeedConfig from four environment variables of the host process; an unset variable
 * gives an empty string.
 */
#include "services/NewsfeedConfig.h"

namespace orvanta
{
NewsfeedConfig NewsfeedConfig::fromEnvironment()
{
    const auto read = [] (const char* name) { return juce::SystemStats::getEnvironmentVariable (name, {}).trim(); };

    NewsfeedConfig config;
    config.address = read (addressVariable);
    config.endpoint = read (endpointVariable);
    // Left untrimmed, unlike the other three, so surrounding spaces stay part of the credential.
    config.credential = juce::SystemStats::getEnvironmentVariable (credentialVariable, {});
    config.newsTag = read (tagVariable);
    return config;
}
} // namespace orvanta
