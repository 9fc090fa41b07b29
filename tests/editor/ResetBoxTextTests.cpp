/*
 * Checks that the optimised-build helpers return exactly the reset box's title and question, of 13
 * and 58 characters. It also checks that scanning the built probe object for every run in
 * resetboxscan's list finds none of them.
 */
#include <gtest/gtest.h>

#include "ResetBoxScan.h"

// Built with full optimisation whatever the build type (tests/editor/probe).
juce::String resetBoxTitleFromOptimisedCode();
juce::String resetBoxQuestionFromOptimisedCode();

TEST (ResetBoxText, OptimisedCodeBuildsTheTextsButHoldsThemOnlyScrambled)
{
    EXPECT_EQ (resetBoxTitleFromOptimisedCode().toStdString(), resetboxscan::title);
    EXPECT_EQ (resetBoxQuestionFromOptimisedCode().toStdString(), resetboxscan::question);
    EXPECT_EQ (resetboxscan::title.size(), 13u);
    EXPECT_EQ (resetboxscan::question.size(), 58u);

    // The object's path comes from the LUNAPORT_RESET_BOX_PROBE_OBJECT build definition; the
    // ASSERT stops the test before a missing file is scanned.
    const juce::File object (LUNAPORT_RESET_BOX_PROBE_OBJECT);
    ASSERT_TRUE (object.existsAsFile()) << object.getFullPathName();
    EXPECT_EQ (resetboxscan::runsFoundIn (object, resetboxscan::everyRun()), std::vector<std::string>()) << "pieces of plain text";
}
