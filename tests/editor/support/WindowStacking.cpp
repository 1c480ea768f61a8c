#include "WindowStacking.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace WindowStacking
{
namespace
{
// A JUCE app installs a handler like this; a test binary is not one. Without a window manager some
// of the properties JUCE asks for do not exist, which the default handler would treat as fatal.
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

// JUCE names only the state atoms the X server already knows, reading them once when it opens its
// display; a window manager makes them. Under a bare X server this connection makes them before
// the tests start, and stays open because the server forgets its atoms when its last client leaves.
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        XSetErrorHandler (ignoreXError);

        if (display != nullptr)
        {
            state = XInternAtom (display, "_NET_WM_STATE", False);
            above = XInternAtom (display, "_NET_WM_STATE_ABOVE", False);
            XSync (display, False);
        }
    }

    ~WindowManagerAtoms()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Display* const display = XOpenDisplay (nullptr);
    Atom state = None;
    Atom above = None;
};

const WindowManagerAtoms atoms;
} // namespace

bool asksToStayAbove (juce::Component& window)
{
    auto* peer = window.getPeer();
    if (atoms.display == nullptr || peer == nullptr)
        return false;

    const auto id = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;

    if (XGetWindowProperty (atoms.display, id, atoms.state, 0, 64, False, XA_ATOM, &type, &format, &count, &remaining, &data) != Success || data == nullptr)
        return false;

    const auto* found = reinterpret_cast<const Atom*> (data);
    const auto above = std::find (found, found + count, atoms.above) != found + count;
    XFree (data);
    return above;
}
} // namespace WindowStacking
