#pragma once

#include "equipment/EquipmentUi.h"

class CMainFrame;

// The equipment manager's window side: device texts go to the main frame's status panes, the
// configuration file is picked in the open-file dialog.
class CFrameEquipmentUi : public CEquipmentUi {
public:
    explicit CFrameEquipmentUi(CMainFrame& frame) : m_frame(frame) {}

    void SetStatusTextByDevice(int type, const std::string& text) override;
    bool ChooseFileToOpen(const std::string& title, const std::string& folder, const std::string& filter,
                          const std::string& defaultExt, std::string& chosenPath) override;
    void ShowEquipmentDialog(bool advanced) override;

private:
    CMainFrame& m_frame;
};
