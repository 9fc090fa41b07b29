#pragma once

// For programs that open real windows on a bare virtual X server (xvfb-run starts no window
// manager). Such a server lacks the window-manager atoms that the class library looks up
// without creating them; it would then send requests with an empty atom, which the server
// refuses fatally. A program that opens windows defines one ScopedWindowManagerAtoms at
// file scope, so the atoms exist before the class library connects (lazily, after main
// starts). Its connection stays open until the program ends: a bare server forgets its
// atoms when its last client leaves.

#include <cstdlib>
#include <dlfcn.h>
#include <initializer_list>

namespace baretest
{
class ScopedWindowManagerAtoms
{
public:
    ScopedWindowManagerAtoms()
    {
        if (std::getenv ("DISPLAY") == nullptr)
            return;

        auto* x11 = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

        if (x11 == nullptr)
            return;

        auto openDisplay = (OpenDisplay) ::dlsym (x11, "XOpenDisplay");
        auto internAtom = (InternAtom) ::dlsym (x11, "XInternAtom");
        closeDisplay = (CloseDisplay) ::dlsym (x11, "XCloseDisplay");

        if (openDisplay == nullptr || internAtom == nullptr || closeDisplay == nullptr)
            return;

        display = openDisplay (nullptr);

        if (display != nullptr)
            for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_NORMAL",
                                "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE",
                                "_XEMBED", "_XEMBED_INFO" })
                internAtom (display, name, 0);
    }

    ~ScopedWindowManagerAtoms()
    {
        if (display != nullptr)
            closeDisplay (display);
    }

    ScopedWindowManagerAtoms (const ScopedWindowManagerAtoms&) = delete;
    ScopedWindowManagerAtoms& operator= (const ScopedWindowManagerAtoms&) = delete;

private:
    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    using CloseDisplay = int (*) (void*);

    void* display = nullptr;
    CloseDisplay closeDisplay = nullptr;
};
} // namespace baretest
