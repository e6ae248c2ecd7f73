#pragma once

#include "runs/CalWizardStart.h"
#include "runs/ui/PpCalibrationInfo.h"

#include <QPointer>

#include <functional>

class CPsCalWiz1d;
class CPsCalWiz6d;
class CWizardPage;
class QWidget;

namespace fw::qt {
class FrameClient;
}

// The calibration wizards on the screen: the homing of the CMM when it needs it, the laser choice,
// the sheets made, filled and shown (or brought to the front), their data pages handed to the main
// frame as the receivers of the run messages, and the document's update to those pages.
class CCalWizardLauncher : public CCalWizardStart::Ui {
public:
    // The main frame takes a data page as the receiver of its wizard's messages (null: none).
    using Receiver = std::function<void(bool sixD, fw::qt::FrameClient* page, QWidget* sheet)>;
    // Makes the 6-D data page for a new 6-D sheet; without it the 6-D sheet has its first page only.
    using DataPage6d = std::function<CWizardPage*(CPsCalWiz6d& sheet)>;

    CCalWizardLauncher(COrvaneDoc& doc, CEquipmentMgr* equipment, QWidget* frame);

    void SetOpenDocument(CPpCalibrationInfo::OpenDocument open) { m_open = std::move(open); }
    void SetReceiver(Receiver receiver) { m_receiver = std::move(receiver); }
    void SetDataPage6d(DataPage6d factory) { m_dataPage6d = std::move(factory); }

    // The wizard start after the document's part.
    void Start();
    // Message 0x570 to the data pages of the open wizards, queued.
    void NotifyDataPages();

    CPsCalWiz1d* Wizard1d() const;
    CPsCalWiz6d* Wizard6d() const;

    bool Home(CCMMCtrl& cmm) override;
    int ChooseLaser() override;
    void FocusWizard(bool sixD) override;
    void FinishWizard(bool sixD) override;
    void OpenWizard(bool sixD, const CCalWizardStart::SheetStart& start) override;

private:
    COrvaneDoc& m_doc;
    CEquipmentMgr* m_equipment;
    QWidget* m_frame;
    CPpCalibrationInfo::OpenDocument m_open;
    Receiver m_receiver;
    DataPage6d m_dataPage6d;
    QPointer<CPsCalWiz1d> m_wizard1d;
    QPointer<CPsCalWiz6d> m_wizard6d;
};
