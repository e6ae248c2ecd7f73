/*
 * Routes the four controller file transfers and the thermal-model update to their helpers.
 * OnUpdateCommand enables each one from its helper's own test, and OnCommand runs it with the
 * shared file chooser. Both return false for any other id, so that command passes on.
 */
#include "shell/ControllerCommandTarget.h"

#include "app/CommandIds.h"
#include "document/OrvaneDoc.h"
#include "errormap/MapToolSupport.h"

#include "framework/qt/CommandUi.h"

CControllerCommandTarget::CControllerCommandTarget(const COrvaneDoc& doc, CFileChooser& chooser)
    : m_doc(doc), m_chooser(chooser),
      m_transfer(&ConnectedController, [&doc] { return doc.GetCalInfo().GetCmmSerialNo(); }) {}

bool CControllerCommandTarget::OnUpdateCommand(fw::qt::CommandUi& ui) {
    switch (ui.Id()) {
    case cmd::kDownloadCompFile:
    case cmd::kUploadCompFile:
    case cmd::kDownloadConstants:
    case cmd::kUploadConstants:
        ui.Enable(m_transfer.IsEnabled());
        return true;
    case cmd::kUpdateThermalModel:
        ui.Enable(m_thermal.IsEnabled(m_doc));
        return true;
    default:
        return false;
    }
}

bool CControllerCommandTarget::OnCommand(unsigned id) {
    switch (id) {
    case cmd::kDownloadCompFile:
        m_transfer.OnToolsCmmDownloadCompfile(m_chooser);
        return true;
    case cmd::kUploadCompFile:
        m_transfer.OnToolsCmmUploadCompfile(m_chooser);
        return true;
    case cmd::kDownloadConstants:
        m_transfer.OnToolsCmmDownloadConstants(m_chooser);
        return true;
    case cmd::kUploadConstants:
        m_transfer.OnToolsCmmUploadConstants(m_chooser);
        return true;
    case cmd::kUpdateThermalModel:
        m_thermal.OnToolsCmmUpdateInitialTempValues(m_doc, m_chooser);
        return true;
    default:
        return false;
    }
}
