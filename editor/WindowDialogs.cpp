/*
 * Answers the window's dialog requests with the system's asynchronous boxes, save dialog and
 * browser, or with the product's own folder dialog where the system has no save dialog. Each save
 * request owns its dialog through one of two members, and every request clears both first, so at
 * most one save dialog lives at a time. Answers reach the callbacks later, on the message thread.
 */
#include "editor/WindowDialogs.h"

#include "controls/BrowserLink.h"
#include "controls/FolderDialog.h"

namespace orvanta
{
namespace
{
class NativeWindowDialogs final : public WindowDialogs
{
public:
    void chooseFileToSave (const juce::String& title, const juce::File& startLocation,
                           const juce::File& topFolder, const juce::String& filePatterns,
                           std::function<void (const juce::File&)> onChosen) override
    {
        // One save dialog at a time; asking again replaces (and so cancels) the open one.
        chooser.reset();
        ownDialog.reset();

        // Without a dialog of the system, the class library would show its own, which lists
        // the folder itself; the product's dialog lists it safely.
        if (! juce::FileChooser::isPlatformDialogAvailable())
        {
            // Takes everything after the first asterisk, so a pattern of "*.xml" passes ".xml" on
            // to the folder dialog as its extension.
            const auto extension = filePatterns.fromFirstOccurrenceOf ("*", false, false);
            ownDialog = std::make_unique<FolderDialogWindow> (title, FolderDialog::forSaving (topFolder, startLocation, extension),
                                                              std::move (onChosen));
            return;
        }

        // Kept in a member because launchAsync returns at once, and the chooser must outlive the
        // dialog for the callback to run.
        chooser = std::make_unique<juce::FileChooser> (title, startLocation, filePatterns, true);

        const auto flags = juce::FileBrowserComponent::saveMode
                         | juce::FileBrowserComponent::canSelectFiles
                         | juce::FileBrowserComponent::warnAboutOverwriting;

        chooser->launchAsync (flags, [callback = std::move (onChosen)] (const juce::FileChooser& fc)
        {
            callback (fc.getResult());
        });
    }

    void showWarning (const juce::String& title, const juce::String& message) override
    {
        juce::NativeMessageBox::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
    }

    void askOkCancel (const juce::String& title, const juce::String& message,
                      std::function<void (bool)> onAnswer) override
    {
        juce::NativeMessageBox::showOkCancelBox (juce::MessageBoxIconType::NoIcon, title, message, nullptr,
                                                 juce::ModalCallbackFunction::create (
                                                     [callback = std::move (onAnswer)] (int result)
                                                     {
                                                         // The OK/Cancel box reports OK as a non-zero result
                                                         // and Cancel as zero.
                                                         callback (result != 0);
                                                     }));
    }

    bool openLink (const juce::String& address) override
    {
        return orvanta::browser::openWebAddress (address);
    }

private:
    std::unique_ptr<juce::FileChooser> chooser;
    std::unique_ptr<FolderDialogWindow> ownDialog;
};
} // namespace

// Each call returns a new, independent instance with no dialog open.
std::unique_ptr<WindowDialogs> nativeWindowDialogs()
{
    return std::make_unique<NativeWindowDialogs>();
}
} // namespace orvanta
