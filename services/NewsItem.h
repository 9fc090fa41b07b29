#pragma once

#include <juce_core/juce_core.h>

/** One entry of the fetched news list. */
struct NewsItem
{
    int newsID = 0;
    juce::String title;
    juce::String url;
    juce::String tags;
    bool newsRead = false;
    bool isForThisPlugin = false;
};

/** One entry of the local store newsfeed.xml: what the user has already seen. */
struct NewsReadState
{
    int newsID = 0;
    bool newsRead = false;
    bool isForThisPlugin = false;
};
