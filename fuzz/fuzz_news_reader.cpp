#include "FuzzSupport.h"

#include "services/JsonReader.h"
#include "services/WebRequest.h"

// News body without the network: the steps WebRequest::execute takes with a body it received
// (text from the bytes, then orvanta::json::parse). The real fetch in fuzz_news_response spends
// about 100 ms per input waiting inside JUCE's HTTP client, too slow for a long campaign; this
// one runs the same reader thousands of times a second. It repeats those few steps of
// WebRequest::execute, so it has to follow when they change; what it finds goes into
// corpus/fuzz_news_response/, which both targets replay.

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzsupport::setUp ("fuzz_news_reader");
    fuzzsupport::tearDownAtExit ({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) WebRequest::maxBodyBytes)
        return 0;

    const auto body = juce::String::createStringFromData (data, (int) size);
    juce::var json;
    orvanta::json::parse (body, WebRequest::maxJsonDepth, json);
    return 0;
}
