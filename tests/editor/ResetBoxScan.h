#pragma once

// Looks for the reset box's title and question in a built file the way a reader of the binary
// would (strings, grep): they must exist there only scrambled. An optimiser that folds the
// unscrambling at compile time leaves the texts in pieces: eight-byte immediates and sixteen-
// byte constants, often side by side. So the scan looks for runs of characters of the texts,
// not for the whole texts.

#include <juce_core/juce_core.h>

#include <algorithm>
#include <string>
#include <vector>

namespace resetboxscan
{
inline const std::string title = "Reset preset?";
inline const std::string question = "Do you want to reload the preset and discard your changes?";

/** The runs of `length` characters of `text` that start at `from` or later. */
inline std::vector<std::string> runsOf (const std::string& text, size_t length, size_t from = 0)
{
    std::vector<std::string> runs;

    for (size_t start = from; start + length <= text.size(); ++start)
        runs.push_back (text.substr (start, length));

    return runs;
}

/** For a file that holds only the reset box's own code: every run of eight characters. */
inline std::vector<std::string> everyRun()
{
    auto runs = runsOf (title, 8);
    const auto more = runsOf (question, 8);
    runs.insert (runs.end(), more.begin(), more.end());
    return runs;
}

/** For a whole plug-in binary, which holds other texts in plain form that share words with
    these ("Init preset cannot be deleted.", "Do you want to permanently delete ", the class
    library's "Do you want to re-assign it to this new command instead?"): the title's first
    eight characters and every run of sixteen characters of the question from "reload" on. */
inline std::vector<std::string> distinctiveRuns()
{
    auto runs = runsOf (title.substr (0, 8), 8);
    const auto more = runsOf (question, 16, question.find ("reload"));
    runs.insert (runs.end(), more.begin(), more.end());
    return runs;
}

/** The runs that occur in the file; a file that cannot be read gives one entry saying so. */
inline std::vector<std::string> runsFoundIn (const juce::File& file, const std::vector<std::string>& runs)
{
    juce::MemoryBlock data;

    if (! file.loadFileAsData (data) || data.getSize() == 0)
        return { "(cannot read " + file.getFullPathName().toStdString() + ")" };

    const auto* begin = static_cast<const char*> (data.getData());
    const auto* end = begin + data.getSize();
    std::vector<std::string> found;

    for (const auto& run : runs)
        if (std::search (begin, end, run.begin(), run.end()) != end)
            found.push_back (run);

    return found;
}
} // namespace resetboxscan
