/*
 * Serves the equipment manager from the main frame: device status texts go to the frame's panes,
 * file choices use a Qt open dialog over the frame, and the equipment dialog is shown modally with
 * this object as its UI.
 */
#include "shell/FrameEquipmentUi.h"

#include "equipment/ui/DlgEquipment.h"
#include "framework/core/AppContext.h"
#include "framework/qt/QtText.h"
#include "shell/MainFrame.h"
#include "widgets/FileFilter.h"

#include <QFileDialog>

void CFrameEquipmentUi::SetStatusTextByDevice(int type, const std::string& text) {
    m_frame.SetStatusTextByDevice(type, text);
}

bool CFrameEquipmentUi::ChooseFileToOpen(const std::string& title, const std::string& folder,
                                         const std::string& filter, const std::string& defaultExt,
                                         std::string& chosenPath) {
    QFileDialog dialog(&m_frame, fw::qt::ToQString(title), fw::qt::ToQPath(folder),
                       fw::qt::ToQString(FileFilter::ToDialogFilter(filter)));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setDefaultSuffix(fw::qt::ToQString(defaultExt));
    // A cancel or an empty selection returns false and leaves chosenPath as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    chosenPath = fw::qt::FromQPath(dialog.selectedFiles().front());
    return true;
}

void CFrameEquipmentUi::ShowEquipmentDialog(bool advanced) {
    // Without an equipment manager in the application context, nothing is shown.
    if (CEquipmentMgr* mgr = fw::Context().equipment) {
        CDlgEquipment dialog(*mgr, this, advanced, &m_frame);
        dialog.exec();
    }
}
