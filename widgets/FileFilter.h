#pragma once

#include <string>

// File-type filters as the program writes them: "Text (*.txt)|*.txt|All Files (*.*)|*.*||",
// pairs of a description and its patterns separated by "|"; the dialogs need one
// "description (patterns)" entry per pair, separated by ";;".
struct FileFilter {
    static std::string ToDialogFilter(const std::string& filter);
};
