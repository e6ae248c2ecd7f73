#pragma once

#include <string>

// The file dialog through which the operator picks the file a document is saved to; the window
// layer implements it, a program without windows has none.
class CFileChooser {
public:
    // A dialog that a command describes whole: the export commands name their own title, button
    // text and filters, and ask no overwrite question of their own (the writer asks).
    struct Request {
        std::string title;
        std::string okButtonText;
        // "label |pattern|label |pattern||", the entry shown first counted from 1.
        std::string filter;
        int filterIndex = 1;
        // Added to a name typed without an extension.
        std::string defaultExt;
        // Paths: the file system's bytes, not record texts.
        std::string initialFolder;
        std::string initialName;
        // An open dialog (else a save dialog), and whether the chosen file must already exist.
        bool open = false;
        bool fileMustExist = false;
    };

    virtual ~CFileChooser() = default;
    // Shows the save dialog with the proposed path, the filter text (e.g. "Orvane Files (*.ovd)")
    // and the extension added to a name typed without one. False when the operator cancels.
    virtual bool ChooseSaveFile(const std::string& proposedPath, const std::string& filter,
                                const std::string& defaultExt, std::string& chosenPath) = 0;
    // The dialog of the request; false when the operator cancels. A chooser without a form of its
    // own shows its save dialog on the initial folder and name.
    virtual bool ChooseFile(const Request& request, std::string& chosenPath) {
        std::string proposed = request.initialName;
        if (!request.initialFolder.empty())
            proposed = request.initialFolder + "/" + request.initialName;
        return ChooseSaveFile(proposed, request.filter, request.defaultExt, chosenPath);
    }
};
