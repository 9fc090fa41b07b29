#pragma once

// The painters of every picture of the product. Each returns the finished picture at
// its exact size (see resources/PictureTable.h).

#include "ArtTools.h"

namespace art
{

enum class KnobFinish
{
    aluminium,   // black fluted skirt, turned aluminium cap
    echoRed      // black fluted skirt, red anodised cap: feedback and echo time
};

Image paintKnobStrip (const orvanta::PictureSpec& spec, KnobFinish finish);

Image paintFrontPanel (const Typefaces& faces);

Image paintMeterStrip (const Typefaces& faces);
Image paintProgramStrip (const Typefaces& faces);
Image paintDryEchoStrip (const Typefaces& faces);
Image paintPowerLightStrip();

// Switch pictures: `on` is the picture shown while the switch is on (the button's down picture).
Image paintProgramSwitch (bool on);
Image paintPushSwitch (int width, int height, bool on);
Image paintPowerSwitch (bool on);

Image paintAboutLogo (const Typefaces& faces);
String makeLogoSvg (const Typefaces& faces);

// The maker's mark drawn as a path in a unit-height box: a ring with a crescent cut.
Path makerMark (Rectangle<float> area);

} // namespace art
