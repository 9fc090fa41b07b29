#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvanta::lockmenu
{
/** Item ids of the lock menu that every lockable knob offers. */
enum ItemId : int
{
    lockParameter = 1,
    unlockAll = 2
};

/** Appends "Lock parameter" (ticked while locked) and "Unlock All" to a menu. */
void addLockItems (juce::PopupMenu& menu, bool locked);

/** A knob's lock menu: drawn by `lookAndFeel` (the knob's), holding the two lock items. */
juce::PopupMenu createMenu (juce::LookAndFeel& lookAndFeel, bool locked);

/** Applies a lock-menu result to a widget's lock fields: 1 toggles `locked`, 2 raises
    `unlockAllRequested` (the window clears it), anything else (dismissed) does nothing.
    Returns true when the result was one of the two lock items. */
bool applyResult (int result, bool& locked, bool& unlockAllRequested) noexcept;
} // namespace orvanta::lockmenu
