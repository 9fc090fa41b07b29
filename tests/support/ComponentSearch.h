#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
/** The first component of type T below `parent`, depth first; nullptr when there is none. */
template <typename T>
T* findChild (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<T*> (child))
            return found;

        if (auto* deeper = findChild<T> (*child))
            return deeper;
    }

    return nullptr;
}
} // namespace testsupport
