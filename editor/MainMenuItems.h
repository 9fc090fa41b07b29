#pragma once

// Item ids of the main menu behind the logo: the menu is built with them, its choices are
// dispatched on them and the web links are looked up by them.
namespace orvanta::mainmenu
{
enum Item : int
{
    website = 1,
    manual = 2,
    about = 4,
    settings = 5,
    videoChannel = 100,
    socialPage = 101,
    socialGroup = 102,
    userArea = 103,
    smallSize = 203,
    defaultSize = 204,
    bigSize = 205
};
} // namespace orvanta::mainmenu
