#pragma once

#include "framework/qt/QtMessageSink.h"
#include "runs/DataPage1dKeys.h"
#include "runs/ui/PpDataCollBase.h"

#include <memory>
#include <string>

class CDataColl1D;
class CViewMeasOrder;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// Page 2 of the 1-D calibration wizard: the operator picks an axis and an error kind in the
// measurement-order list, checks the offsets and run parameters, aligns the laser in the 1-D laser
// view and starts the runs. The page owns the working copy of the axis and the run object, hands
// the axis to the document when a run ends (saved when it finished), and keeps the sheet
// minimised while the machine moves.
class CPpDataColl1d : public CPpDataCollBase, public CDataPage1dKeys {
public:
    static constexpr const char* kCaption =
        "Calibration Wizard (Step 2 of 2) - Data Collection for 1-D Laser";
    static constexpr const char* kNoLaser = "The laser has not been configured";
    static constexpr const char* kCheckDirection = "Did you remember to check the direction of measurement";
    static constexpr const char* kProbeOffsets =
        "During the process of setting the probe offsets\nthe following "
        "error has been reported from\nthe CMM:\n\n";

    CPpDataColl1d(COrvaneDoc& doc, CEquipmentMgr* equipment, QWidget* parent = nullptr);
    ~CPpDataColl1d() override;

    bool OnSetActive() override;

    // The messages the frame passes on: run and alignment ends, the operator's abort, the
    // document update, the measurement-order choice.
    intptr_t OnFrameMessage(const fw::Message& message) override;
    std::vector<fw::qt::FrameSubscription> FrameMessages() const override { return Subscriptions(); }
    // What the window takes from the main frame while it is open.
    static std::vector<fw::qt::FrameSubscription> Subscriptions();

    // CDataPage1dKeys: the jog box's Done presses the default of Alignment and Run.
    bool IsCollecting() const override { return IsCollectingData(); }
    void SetCmmKeyDone() override;
    void SetCmmKeyPrint() override {}
    void SetCmmKeyToggle() override {}

    void OnClickListMeasOrder(int kind);
    void OnButtonWizAlign1d();
    void OnButtonWizRun();
    void OnBnClickedButtonModifyParameters();
    void OnBnClickedButtonOpticalOffsets();
    void OnAlignWizFinish();
    void OnAlignWizAbort();
    // False when the collection ended as aborted (the operator's Abort came first).
    bool OnDataColl1dFinish(const fw::Message& message);
    void OnDataColl1dAbort();
    void EndAborted();
    void OnDataColl1dAbortByOperator();
    void OnDocUpdate();
    void UpdateButtons();
    void UpdatePropertyList() override;

    unsigned SelectedBits() const { return m_selectedBits; }
    CDataColl1D& Run() const { return *m_run; }
    // The sink the measurement-order list reports its choice to.
    fw::MessageSink& Sink() { return m_sink; }

    QLineEdit* SelectionText() const { return m_selection; }
    QTreeWidget* PropertyList() const { return m_properties; }
    CViewMeasOrder* MeasOrderList() const { return m_measOrder; }
    QPushButton* RunButton() const { return m_run1; }
    QPushButton* AlignButton() const { return m_align; }
    QPushButton* OffsetsButton() const { return m_offsets; }
    QPushButton* GraphButton() const { return m_graph; }
    QPushButton* TableButton() const { return m_table; }
    QPushButton* ModifyButton() const { return m_modify; }
    QPushButton* OpticalOffsetsButton() const { return m_optical; }

protected:
    int ChosenKind() const override;

private:
    void ReconfigureList(bool keepChoice = false);
    void SetDefaultButton(QPushButton* button);

    fw::qt::QtMessageSink m_sink;
    std::unique_ptr<CDataColl1D> m_run;
    unsigned m_selectedBits = 0;
    bool m_verified = false;

    QLineEdit* m_selection;
    QTreeWidget* m_properties;
    CViewMeasOrder* m_measOrder;
    QPushButton* m_run1;
    QPushButton* m_graph;
    QPushButton* m_table;
    QPushButton* m_offsets;
    QPushButton* m_align;
    QPushButton* m_modify;
    QPushButton* m_optical;
};
