#pragma once

#include "errormap/ControllerTransfer.h"
#include "errormap/ThermalModelUpdate.h"
#include "framework/qt/CommandTarget.h"

class CFileChooser;
class COrvaneDoc;

// The commands that talk to the CMM controller's own files: sending the compensation map and the
// constants to the controller or reading them back, and updating its thermal model from the
// temperatures stored with the measured runs.
class CControllerCommandTarget : public fw::qt::CommandTarget {
public:
    CControllerCommandTarget(const COrvaneDoc& doc, CFileChooser& chooser);

    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;

private:
    const COrvaneDoc& m_doc;
    CFileChooser& m_chooser;
    CControllerTransfer m_transfer;
    CThermalModelUpdate m_thermal;
};
