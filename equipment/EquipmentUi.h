#pragma once

#include <string>

// What the equipment manager needs of the windows besides message boxes: the device panes of the
// main window's status bar, the file dialog for the 6-D laser's configuration file and the
// Equipment Manager dialog. The window layer implements it; without one (no windows) the texts
// are dropped, the file dialog counts as cancelled and no dialog opens.
class CEquipmentUi {
public:
    virtual ~CEquipmentUi() = default;
    // Shows the text in the status-bar pane of the equipment type (the pane and its prefix
    // follow the type).
    virtual void SetStatusTextByDevice(int type, const std::string& text) = 0;
    // The open-file dialog: an existing file only, the read-only box hidden, starting in folder;
    // filter in the form "Configuration Files (*.cnf) | *.cnf||", defaultExt without its dot.
    // False when the operator cancels, else true with the chosen path.
    virtual bool ChooseFileToOpen(const std::string& title, const std::string& folder,
                                  const std::string& filter, const std::string& defaultExt,
                                  std::string& chosenPath) = 0;
    // Runs the Equipment Manager dialog modally; advanced opens its lower part.
    virtual void ShowEquipmentDialog(bool advanced) = 0;
};
