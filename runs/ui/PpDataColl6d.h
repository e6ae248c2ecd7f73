#pragma once

#include "runs/ui/PpDataCollBase.h"

#include <memory>

class CDataCollection;
class CDlgMessageBox;
class QCheckBox;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// Page 2 of the 6-D calibration wizard: the document's axes with their complete runs per error
// kind, the properties of the selected axis, the alignment of the 6-D laser (in the 6-D laser view)
// and the 6-D runs, optionally after a start delay. The page owns the working copy of the selected
// axis and the run object; the sheet is minimised while the machine moves.
class CPpDataColl6d : public CPpDataCollBase {
public:
    static constexpr const char* kCaption =
        "Calibration Wizard (Step 2 of 2) - Data Collection for 6-D Laser";
    static constexpr const char* kReAlign =
        "The currently selected axis alignment is already  verified.\nDo you "
        "wish to re-run the alignment verification?";
    static constexpr const char* kReAlignCaption = "Re-alignment confirmation...";
    static constexpr const char* kUncheckAux =
        "The system verified alignment for the auxiliary straightness\n measurement of the current axis. If "
        "you "
        "choose to un-check\n this option, you loose the alignment verification.\n\nDo you want to proceed?";
    static constexpr const char* kCheckAux =
        "The system verified alignment for the primary error\n measurements of the current axis. If you "
        "choose "
        "to\ncheck this option, you loose the alignment verification.\n\nDo you want to proceed?";
    static constexpr const char* kNoMachineStart =
        "The data collection could not start\nthe CMM is not in Machine Start!";
    static constexpr const char* kDelayText =
        "Data collection will automatically start\nafter delay time is expired ... Please wait.";
    static constexpr const char* kDelayTitle = "Run Start Delay...";
    static constexpr const char* kDelayKey = "RunDelayMinute";

    CPpDataColl6d(COrvaneDoc& doc, CEquipmentMgr* equipment, QWidget* parent = nullptr);
    ~CPpDataColl6d() override;

    bool OnSetActive() override;
    intptr_t OnFrameMessage(const fw::Message& message) override;
    std::vector<fw::qt::FrameSubscription> FrameMessages() const override { return Subscriptions(); }
    // What the window takes from the main frame while it is open.
    static std::vector<fw::qt::FrameSubscription> Subscriptions();

    void OnClickListAxes(int row);
    void OnCheckWizDoAuxRoll();
    void OnButtonWizAlign();
    void OnButtonWizRun();
    void OnAlignWizFinish(const fw::Message& message);
    void OnAlignWizAbort();
    // False when the collection ended as aborted (the operator's Abort came first).
    bool OnDataColl6dFinish(const fw::Message& message);
    void OnDataColl6dAbort();
    void EndAborted();
    void OnDataColl6dAbortByOperator();
    void OnDocUpdate();
    void UpdateAxesList();
    void UpdatePropertyList() override;
    void UpdateButtons();

    // A run object of the caller's (tests watch what it is asked).
    void SetRun(std::unique_ptr<CDataCollection> run);
    bool FinishOffered() const { return m_finishOffered != 0; }
    int AlignedAom() const { return m_alignedAom; }
    unsigned RunDelayMinutes() const;
    QTreeWidget* AxesList() const { return m_axes; }
    QTreeWidget* PropertyList() const { return m_properties; }
    QCheckBox* AuxRollCheck() const { return m_auxRoll; }
    QSpinBox* DelayEdit() const { return m_delay; }
    QPushButton* RunButton() const { return m_runButton; }
    QPushButton* AlignButton() const { return m_align; }
    QPushButton* OffsetsButton() const { return m_offsets; }
    QPushButton* GraphButton() const { return m_graph; }
    QPushButton* TableButton() const { return m_table; }
    // The start-delay box while it counts down.
    CDlgMessageBox* DelayBox() const { return m_delayBox; }

private:
    bool IsAlignedAxis() const { return int(m_axis.GetAOM()) == m_alignedAom; }
    void StartRun();

    std::unique_ptr<CDataCollection> m_run;
    int m_auxRollChecked = 0;
    int m_selected = -1;
    unsigned m_runBits = 0;

    QTreeWidget* m_axes;
    QTreeWidget* m_properties;
    QCheckBox* m_auxRoll;
    QSpinBox* m_delay;
    QPushButton* m_align;
    QPushButton* m_runButton;
    QPushButton* m_graph;
    QPushButton* m_table;
    QPushButton* m_offsets;
    CDlgMessageBox* m_delayBox = nullptr;
};
