#pragma once

#include <vector>

namespace fw {

// Message-box style bits: the standard ones, then the program's own.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_CANCELTRYCONTINUE = 0x6,
    MB_TYPEMASK = 0xF,
    MB_ICONHAND = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFBUTTON4 = 0x300,
    MB_DEFMASK = 0xF00,
    MB_SYSTEMMODAL = 0x1000,
    MB_TASKMODAL = 0x2000,
    MB_HELP = 0x4000,
    MB_SETFOREGROUND = 0x10000,
    MB_TOPMOST = 0x40000,
    MB_RIGHT = 0x80000,
    MB_RTLREADING = 0x100000,
    // The program's own bits.
    MB_DONT_DISPLAY_AGAIN = 0x01000000,
    MB_DONT_ASK_AGAIN = 0x02000000,
    MB_YES_TO_ALL = 0x04000000,
    MB_NO_TO_ALL = 0x08000000,
    MB_RIGHT_ALIGN = 0x10000000,
    MB_NO_SOUND = 0x20000000,
};

// Button ids a box returns.
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
    IDCLOSE = 8,
    IDHELP = 9,
    IDTRYAGAIN = 10,
    IDCONTINUE = 11,
    IDYESTOALL = 14,
    IDNOTOALL = 15,
    IDSKIP = 16,
    IDSKIPALL = 17,
    IDIGNOREALL = 18,
    IDSIGNUP = 20,
};

// The buttons of a box of this style in display order (the help button last when asked for).
std::vector<int> MessageBoxButtons(unsigned style);
// The button that Enter presses: the first, unless bits 8-11 choose another that exists.
int MessageBoxDefaultButton(unsigned style);
// The button that Esc presses, or -1 when the box has none.
int MessageBoxCancelButton(unsigned style);

} // namespace fw
