#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvanta
{
/** The editor's resize handle in its bottom-right corner: invisible until the pointer is
    over it; dragging resizes the editor within its constrainer (the class library's own
    behaviour); a double-click gives the editor back its default size. */
class TQ_ResizableCornerComponent : public juce::ResizableCornerComponent
{
public:
    TQ_ResizableCornerComponent (juce::Component* componentToResize, juce::ComponentBoundsConstrainer* constrainer);
    ~TQ_ResizableCornerComponent() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    juce::int32 restoreWidth = 400;
    juce::int32 restoreHeight = 300;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_ResizableCornerComponent)
};
} // namespace orvanta
