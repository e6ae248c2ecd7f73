#pragma once

#include "document/FileChooser.h"

#include <string>

class COrvaneDoc;

// What the Apply Corrections dialog holds and decides, without its window: the existing map file,
// the new map file, when OK may be pressed, the file dialogs of the two "..." buttons and what OK
// does. A refused OK keeps both names, so that the operator can change the selection in the graph
// view and press OK again.
class CVolcompCorrectForm {
public:
    static constexpr const char* kTitle = "Apply Corrections to a Volcomp Map";
    static constexpr const char* kNote =
        "Select the axis, the error type and the run to be used in the graph view. Choose the existing "
        "Volcomp file in the Talbot & Kerr style that matches the map now in the controller. Download the "
        "new Volcomp file to the controller afterwards.";

    const std::string& ExistingPath() const { return m_existingPath; }
    const std::string& NewPath() const { return m_newPath; }
    bool IsOkEnabled() const { return !m_existingPath.empty() && !m_newPath.empty(); }

    // The dialog of the existing map (an open dialog) or of the new map (a save dialog).
    static CFileChooser::Request FileRequest(bool existing);
    // "..." of a field: the chosen path goes into it; false when cancelled.
    bool Browse(bool existing, CFileChooser& chooser);
    void SetPaths(const std::string& existingPath, const std::string& newPath);

    // True when the new map was written and the dialog closes.
    bool OnOK(const COrvaneDoc& doc) const;

private:
    std::string m_existingPath;
    std::string m_newPath;
};
