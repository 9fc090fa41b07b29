#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Pointer input for tests that drive components directly, without the window system.
namespace testsupport
{
/** The real-time modifier state that the controls read on a press. Without a window the
    class library answers it from ModifierKeys::currentModifiers; once an X connection exists
    it asks the server, whose pointer never presses a button in a test, so the query is
    switched back to currentModifiers here. */
struct RealtimeModifiers : private juce::ComponentPeer
{
    static void set (int flags)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (flags);
        juce::ComponentPeer::getNativeRealtimeModifiers = nullptr;
    }
};

inline void setRealtimeModifiers (int flags)
{
    RealtimeModifiers::set (flags);
}

/** A mouse event for `component` at a local position; the press was at `down` (by default
    where the event is). Each event is one millisecond later than the one before. */
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, int modifiers = 0,
                                    int clicks = 1, std::optional<juce::Point<float>> down = {})
{
    static juce::int64 clock = juce::Time::currentTimeMillis();
    const juce::Time now (++clock);

    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             juce::ModifierKeys (modifiers), juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                             &component, &component, now, down.value_or (position), now, clicks, false);
}
} // namespace testsupport
