#pragma once

// What the X server and its window manager say about our windows, for the tests that run on a
// real display: the stacking, the transient owner, minimised or not, which actions the window
// manager offers. Window ids are those QWidget::winId() gives on the xcb platform.

#include <string>
#include <vector>

namespace x11_probe {

// Whether a display is there and a window manager that follows the desktop conventions runs on it.
bool WindowManagerRunning();
// The window the window is transient for (WM_TRANSIENT_FOR), 0 for none.
unsigned long TransientFor(unsigned long window);
// Whether the window manager shows the window minimised (WM_STATE iconic).
bool IsIconic(unsigned long window);
// Whether the window manager has taken the window in (it carries WM_STATE).
bool IsManaged(unsigned long window);
// Whether the window is mapped and so on the screen unless covered.
bool IsShown(unsigned long window);
// Whether the window asks for a minimise or maximise button in its frame (_MOTIF_WM_HINTS; a
// window that says nothing gets every button).
bool AsksForMinMaxButtons(unsigned long window);
// The managed windows from the bottom to the top (_NET_CLIENT_LIST_STACKING).
std::vector<unsigned long> Stacking();
// Where the window stands in Stacking(), -1 when not there.
int StackIndex(unsigned long window);
// The actions the window manager offers for the window (_NET_WM_ALLOWED_ACTIONS), as atom names.
std::vector<std::string> AllowedActions(unsigned long window);

} // namespace x11_probe
