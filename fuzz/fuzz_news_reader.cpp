#include "FuzzSupport.h"

#include "services/WebRequest.h"

// News body without the network: what WebRequest::execute does with a body it received
// (WebRequest::readBody: text from the bytes, then the JSON reader). The real fetch in
// fuzz_news_response spends about 100 ms per input waiting inside JUCE's HTTP client, too slow
// for a long campaign; this one runs the same reader thousands of times a second. What it finds
// goes into corpus/fuzz_news_response/, which both targets replay.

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

    WebResponse response;
    WebRequest::readBody (data, size, response);
    return 0;
}
