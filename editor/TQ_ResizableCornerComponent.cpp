/*
 * Shows the editor's resize corner only while the pointer is over it, and resets the parent's size
 * on double-click.
 */
#include "editor/TQ_ResizableCornerComponent.h"

namespace orvanta
{
TQ_ResizableCornerComponent::TQ_ResizableCornerComponent (juce::Component* componentToResize,
                                                          juce::ComponentBoundsConstrainer* constrainer)
    : juce::ResizableCornerComponent (componentToResize, constrainer)
{
}

TQ_ResizableCornerComponent::~TQ_ResizableCornerComponent() = default;

void TQ_ResizableCornerComponent::mouseEnter (const juce::MouseEvent&)
{
    // Fully opaque while hovered; mouseExit sets alpha back to zero, hiding it again.
    if (getAlpha() != 1.0f)
        setAlpha (1.0f);
}

void TQ_ResizableCornerComponent::mouseExit (const juce::MouseEvent&)
{
    if (getAlpha() != 0.0f)
        setAlpha (0.0f);
}

void TQ_ResizableCornerComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    // Resizes the parent, not componentToResize, to restoreWidth by restoreHeight, which is 400 by
    // 300 unless set; nothing happens without a parent.
    if (auto* parent = getParentComponent())
        parent->setSize (restoreWidth, restoreHeight);
}
} // namespace orvanta
