#pragma once

#include <string>

// The file dialog through which the operator picks the file a document is saved to; the window
// layer implements it, a program without windows has none.
class CFileChooser {
public:
    virtual ~CFileChooser() = default;
    // Shows the save dialog with the proposed path, the filter text (e.g. "Orvane Files (*.ovd)")
    // and the extension added to a name typed without one. False when the operator cancels.
    virtual bool ChooseSaveFile(const std::string& proposedPath, const std::string& filter,
                                const std::string& defaultExt, std::string& chosenPath) = 0;
};
