// The reset box's texts as the window builds them, compiled on their own with full
// optimisation, as in a Release build of the plug-in (see tests/editor/tests.cmake). The
// editor tests read this object file: the optimiser must find nothing to fold back into the
// plain texts.

#include "editor/ResetBoxText.h"

juce::String resetBoxTitleFromOptimisedCode()
{
    return orvanta::resetbox::unscramble (orvanta::resetbox::title);
}

juce::String resetBoxQuestionFromOptimisedCode()
{
    return orvanta::resetbox::unscramble (orvanta::resetbox::question);
}
