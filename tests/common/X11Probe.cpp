/*
 * Answers questions about windows from X through one shared Xlib connection, opened on first use
 * and only when DISPLAY is set. Without a connection every query gives its empty answer: false, 0,
 * -1 or an empty list. Longs reads 32-bit properties. The others read WM_STATE, the transient
 * hint, the Motif hints and the root window's lists, and IsShown reads the window's attributes.
 */
#include "tests/common/X11Probe.h"

#include <algorithm>
#include <cstdlib>

// Last: Xlib defines macros (None, Bool, Status) that other headers use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x11_probe {
namespace {

Display* Connection() {
    // The static initializer runs once, so a failed XOpenDisplay leaves the connection null for
    // the rest of the process.
    static Display* display = std::getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
    return display;
}

// The 32-bit items of a property, empty when it is not there.
std::vector<unsigned long> Longs(Window window, const char* name, Atom type) {
    std::vector<unsigned long> values;
    Display* display = Connection();
    if (!display)
        return values;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for up to 4096 32-bit units without deleting the property.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type, &actual,
                           &format, &count, &after, &data) == Success &&
        data) {
        // A property of any other format yields no items.
        if (format == 32) {
            // Xlib hands format-32 items back as longs in memory, so unsigned long is the item
            // type even where long has 64 bits.
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            values.assign(items, items + count);
        }
        // The buffer is freed whatever its format.
        XFree(data);
    }
    return values;
}

} // namespace

bool WindowManagerRunning() {
    Display* display = Connection();
    // A desktop-conventions window manager sets this property on the root window, so its presence
    // means one is running.
    return display && !Longs(DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

unsigned long TransientFor(unsigned long window) {
    Display* display = Connection();
    Window owner = 0;
    // XGetTransientForHint returns zero when the window has no hint; that gives 0 here too.
    if (!display || !XGetTransientForHint(display, window, &owner))
        return 0;
    return owner;
}

bool IsIconic(unsigned long window) {
    Display* display = Connection();
    if (!display)
        return false;
    const std::vector<unsigned long> state =
        Longs(window, "WM_STATE", XInternAtom(display, "WM_STATE", False));
    // The state is the first item of WM_STATE.
    return !state.empty() && state[0] == IconicState;
}

bool IsManaged(unsigned long window) {
    Display* display = Connection();
    return display && !Longs(window, "WM_STATE", XInternAtom(display, "WM_STATE", False)).empty();
}

bool IsShown(unsigned long window) {
    Display* display = Connection();
    XWindowAttributes attributes{};
    // IsViewable requires the window and all its ancestors to be mapped.
    return display && XGetWindowAttributes(display, window, &attributes) &&
           attributes.map_state == IsViewable;
}

bool AsksForMinMaxButtons(unsigned long window) {
    Display* display = Connection();
    if (!display)
        return false;
    // flags, functions, decorations, input mode, status; the functions count with flag bit 1, the
    // decorations with flag bit 2. A window that names only its functions (a title bar without
    // buttons) gets the buttons of the functions it allows.
    const std::vector<unsigned long> hints =
        Longs(window, "_MOTIF_WM_HINTS", XInternAtom(display, "_MOTIF_WM_HINTS", False));
    constexpr unsigned long kFunctionsFlag = 1, kDecorationsFlag = 2;
    constexpr unsigned long kAll = 1, kMinimise = 0x20, kMaximise = 0x40;
    constexpr unsigned long kAllFunctions = 1, kMinimiseFunction = 0x8, kMaximiseFunction = 0x10;
    // Decorations win over functions: hints {2, 0, 0x20} carry the decorations flag and the
    // minimise bit, giving true; {1, 0x4} name only functions, and 0x4 is none of the three,
    // giving false.
    if (hints.size() >= 3 && (hints[0] & kDecorationsFlag))
        return (hints[2] & (kAll | kMinimise | kMaximise)) != 0;
    if (hints.size() >= 2 && (hints[0] & kFunctionsFlag))
        return (hints[1] & (kAllFunctions | kMinimiseFunction | kMaximiseFunction)) != 0;
    // No hints, or neither flag set, means the frame shows every button.
    return true;
}

std::vector<unsigned long> Stacking() {
    Display* display = Connection();
    if (!display)
        return {};
    return Longs(DefaultRootWindow(display), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

int StackIndex(unsigned long window) {
    const std::vector<unsigned long> stack = Stacking();
    const auto it = std::find(stack.begin(), stack.end(), window);
    // Index 0 is the bottom window.
    return it == stack.end() ? -1 : int(it - stack.begin());
}

std::vector<std::string> AllowedActions(unsigned long window) {
    std::vector<std::string> names;
    Display* display = Connection();
    if (!display)
        return names;
    for (unsigned long atom : Longs(window, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM)) {
        // XGetAtomName returns null for an atom the server does not know; such an atom is skipped.
        if (char* name = XGetAtomName(display, Atom(atom))) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

} // namespace x11_probe
