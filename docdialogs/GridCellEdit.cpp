/*
 * Pure text rule for typing into a grid cell: the caller passes the cell text and the key and
 * stores what comes back.
 */
#include "docdialogs/GridCellEdit.h"

namespace GridCellEdit {

std::string KeyPress(const std::string& text, char key, bool allowExponent) {
    if (key == kBackspace)
        return text.empty() ? text : text.substr(0, text.size() - 1);
    if (key >= '0' && key <= '9')
        return text + key;
    if (key == '-') {
        if (text.empty() || (allowExponent && text.back() == 'E'))
            return text + key;
        return text;
    }
    if (key == '.')
        return text.find('.') == std::string::npos ? text + key : text;
    if (allowExponent && (key == 'e' || key == 'E'))
        return text.find('E') == std::string::npos ? text + 'E' : text;
    return text;
}

} // namespace GridCellEdit
