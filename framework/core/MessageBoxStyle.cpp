/*
 * Derives a message box's buttons from its style bits: the low four bits pick a button list, the
 * program's yes-to-all and no-to-all bits and the help bit add to it, and the default button
 * indexes that same list.
 */
#include "framework/core/MessageBoxStyle.h"

namespace fw {

std::vector<int> MessageBoxButtons(unsigned style) {
    std::vector<int> b;
    const bool yesAll = style & MB_YES_TO_ALL;
    const bool noAll = style & MB_NO_TO_ALL;
    switch (style & MB_TYPEMASK) {
    case 1:
        b = {IDOK, IDCANCEL};
        break;
    case 2:
        b = {IDABORT, IDRETRY, IDIGNORE};
        break;
    case 3:
    case 4:
        b.push_back(IDYES);
        if (yesAll)
            b.push_back(IDYESTOALL);
        b.push_back(IDNO);
        if (noAll)
            b.push_back(IDNOTOALL);
        // Types 3 and 4 share the yes/no list, and only type 3 ends in Cancel; for example,
        // 0x04000003 gives Yes, Yes to all, No, Cancel.
        if ((style & MB_TYPEMASK) == 3)
            b.push_back(IDCANCEL);
        break;
    case 5:
        b = {IDRETRY, IDCANCEL};
        break;
    case 6:
        b = {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
        break;
    case 7:
        b = {IDCONTINUE, IDABORT};
        break;
    case 8:
        b = {IDSKIP, IDSKIPALL, IDCANCEL};
        break;
    case 9:
        b = {IDIGNORE, IDIGNOREALL, IDCANCEL};
        break;
    case 10:
        b = {IDCONTINUE, IDCANCEL, IDSIGNUP};
        break;
    default:
        b = {IDOK};
        break;
    }
    if (style & MB_HELP)
        b.push_back(IDHELP);
    return b;
}

int MessageBoxDefaultButton(unsigned style) {
    const std::vector<int> b = MessageBoxButtons(style);
    // Bits 8-11 give a zero-based index: MB_DEFBUTTON3 (0x200) gives 2, the third button; an index
    // past the list falls back to the first.
    const unsigned def = (style & MB_DEFMASK) >> 8;
    if (def <= 5 && def < b.size())
        return b[def];
    return b.front();
}

int MessageBoxCancelButton(unsigned style) {
    switch (style & MB_TYPEMASK) {
    case 1:
    case 3:
    case 5:
    case 6:
    case 8:
    case 9:
    case 10:
        return IDCANCEL;
    case 2:
    case 4:
    case 7:
        // Abort-retry-ignore, yes-no and continue-abort boxes have no button for Esc.
        return -1;
    default:
        return IDOK;
    }
}

} // namespace fw
