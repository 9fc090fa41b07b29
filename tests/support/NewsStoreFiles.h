#pragma once

#include "services/XmlFiles.h"

#include <gtest/gtest.h>

#include <vector>

// The newsfeed store file (newsfeed.xml) as tests prepare it.
namespace testsupport
{
struct StoredItem
{
    int id;
    bool read;
    bool forThisPlugin = false;
};

/** Writes a store with one NEWS_ITEM per entry, in order. */
inline void writeStore (const juce::File& file, const std::vector<StoredItem>& items)
{
    juce::XmlElement root ("NEWSFEED");

    for (const auto& stored : items)
    {
        auto* child = root.createNewChildElement ("NEWS_ITEM");
        child->setAttribute ("newsID", stored.id);
        child->setAttribute ("newsRead", stored.read ? 1 : 0);
        child->setAttribute ("isForThisPlugin", stored.forThisPlugin ? 1 : 0);
    }

    ASSERT_TRUE (orvanta::xmlfiles::writeDocument (root, file));
}
} // namespace testsupport
