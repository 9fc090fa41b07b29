#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace orvanta
{
/** Everything the main window asks of the operating system's dialogs and browser. The
    window holds one of these; the product's is nativeWindowDialogs(), which shows the
    system's own boxes and save dialog without blocking the message thread (a plug-in must
    not run a modal loop inside its host), or the product's own save dialog where the system
    has none. Tests hand the window a stand-in that answers at once, so no box ever waits
    for a user.

    Answers arrive later on the message thread; whoever asks makes sure the answer is
    dropped when its window has gone meanwhile. */
class WindowDialogs
{
public:
    virtual ~WindowDialogs() = default;

    /** The save dialog: `onChosen` receives the chosen file, or File() when cancelled. The
        system's dialog may go anywhere; where the system has none, the product's own dialog
        keeps to `topFolder` and its sub-folders. */
    virtual void chooseFileToSave (const juce::String& title, const juce::File& startLocation,
                                   const juce::File& topFolder, const juce::String& filePatterns,
                                   std::function<void (const juce::File&)> onChosen) = 0;

    /** A notice with a warning icon and one OK button. */
    virtual void showWarning (const juce::String& title, const juce::String& message) = 0;

    /** An OK/Cancel question without icon: `onAnswer` receives true for OK. */
    virtual void askOkCancel (const juce::String& title, const juce::String& message,
                              std::function<void (bool)> onAnswer) = 0;

    /** Opens a web address in the default browser; false when nothing was opened (also for
        anything that is not an http or https address). */
    virtual bool openLink (const juce::String& address) = 0;
};

/** The system's boxes, save dialog and browser; the product's own save dialog where the
    system has none (FileChooser::isPlatformDialogAvailable). */
std::unique_ptr<WindowDialogs> nativeWindowDialogs();
} // namespace orvanta
