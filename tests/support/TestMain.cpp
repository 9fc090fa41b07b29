#include "PathWithoutDialogPrograms.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

// Every test program runs with JUCE initialised on the main thread, which acts as the
// message thread for components, timers and asynchronous callbacks. The product's data
// folder points into a fresh temporary folder, so no test ever reads or writes the real
// user's settings, presets or newsfeed, and no newsfeed address is configured. The PATH
// finds neither zenity nor kdialog, so the class library never opens a dialog of the system
// that would wait for a user (it decides once per process, so this comes before anything
// else).
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    const auto dataHome = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("lunaport-test-data", "", false);
    dataHome.createDirectory();
    setenv ("LUNAPORT_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
    unsetenv ("LUNAPORT_NEWS_URL");

    int result = 0;
    {
        // Beside the data folder, which some tests empty.
        const auto pathMirrors = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                     .getNonexistentChildFile ("lunaport-test-path", "", false);
        const testsupport::PathWithoutDialogPrograms path (pathMirrors.getFullPathName().toStdString());
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        result = RUN_ALL_TESTS();
    }

    dataHome.deleteRecursively();
    return result;
}
