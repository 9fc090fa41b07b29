/*
 * Builds the lock menu of a lockable knob and turns the chosen item id back into changes to the
 * caller's lock flags.
 */
#include "controls/LockMenu.h"

namespace orvanta::lockmenu
{
void addLockItems (juce::PopupMenu& menu, bool locked)
{
    menu.addItem (lockParameter, "Lock parameter", true, locked);
    menu.addItem (unlockAll, "Unlock All", true, false);
}

juce::PopupMenu createMenu (juce::LookAndFeel& lookAndFeel, bool locked)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    addLockItems (menu, locked);
    return menu;
}

bool applyResult (int result, bool& locked, bool& unlockAllRequested) noexcept
{
    if (result == lockParameter)
    {
        // Toggling means that choosing the ticked item again unlocks the knob.
        locked = ! locked;
        return true;
    }

    if (result == unlockAll)
    {
        unlockAllRequested = true;
        return true;
    }

    return false;
}
} // namespace orvanta::lockmenu
