#include "controls/LockMenu.h"

namespace orvanta::lockmenu
{
void addLockItems (juce::PopupMenu& menu, bool locked)
{
    menu.addItem (lockParameter, "Lock parameter", true, locked);
    menu.addItem (unlockAll, "Unlock All", true, false);
}

bool applyResult (int result, bool& locked, bool& unlockAllRequested) noexcept
{
    if (result == lockParameter)
    {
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
