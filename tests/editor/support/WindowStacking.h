#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A window manager keeps a window above the normal ones when the window's _NET_WM_STATE holds
// _NET_WM_STATE_ABOVE.
namespace WindowStacking
{
bool asksToStayAbove (juce::Component& window);
} // namespace WindowStacking
