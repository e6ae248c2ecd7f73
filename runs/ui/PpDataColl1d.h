#pragma once

#include "document/AxisData.h"
#include "document/CmmCalibrationTemplate.h"
#include "framework/qt/FrameClient.h"
#include "framework/qt/QtMessageSink.h"
#include "runs/DataPage1dKeys.h"
#include "runs/ui/WizardPage.h"

#include <chrono>
#include <memory>
#include <string>

class CDataColl1D;
class CEquipmentMgr;
class COrvaneDoc;
class CViewMeasOrder;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// Page 2 of the 1-D calibration wizard: the operator picks an axis and an error kind in the
// measurement-order list, checks the offsets and run parameters, aligns the laser in the 1-D laser
// view and starts the runs. The page owns the working copy of the axis and the run object, hands
// the axis to the document when a run ends (saved when it finished), and keeps the sheet
// minimised while the machine moves.
class CPpDataColl1d : public CWizardPage, public fw::qt::FrameClient, public CDataPage1dKeys {
public:
    static constexpr const char* kCaption =
        "Calibration Wizard (Step 2 of 2) - Data Collection for 1-D Laser";
    static constexpr const char* kNoLaser = "The laser has not been configured";
    static constexpr const char* kCheckDirection = "Did you remember to check the direction of measurement";
    static constexpr const char* kMountSensor =
        "Please ensure that the LASER temperature sensor\nis mounted at the appropriate %s-axis location.";
    static constexpr const char* kCollecting =
        "Data collection is in progress.\nPlease wait until the data collection is finished,\nor abort the "
        "data collection first.";
    static constexpr const char* kStartTime = "\r\nStart of data collection: %s\r\n";
    static constexpr const char* kEndTime = "\r\nEnd of data collection: %s\r\nElapsed Time: %s\r\n";
    static constexpr const char* kTimeFormat = "%A, %B %d, %Y - %H:%M:%S";
    static constexpr const char* kVolCompOff =
        "During the process of turning off VolComp,\nthe following error "
        "has been reported from\nthe CMM:\n\n";
    static constexpr const char* kTempCompSetup = "During the process of setting up TempComp,\nthe following "
                                                  "error has been reported from\nthe CMM:\n\n";
    static constexpr const char* kFaultySensors =
        "%s\nPlease quit the Calibration Wizard now\nand fix the problem before proceeding.";
    static constexpr const char* kProbeOffsets =
        "During the process of setting the probe offsets\nthe following "
        "error has been reported from\nthe CMM:\n\n";

    CPpDataColl1d(COrvaneDoc& doc, CEquipmentMgr* equipment, QWidget* parent = nullptr);
    ~CPpDataColl1d() override;

    bool OnSetActive() override;
    bool OnWizardBack() override;
    void OnWizardFinish() override;
    bool IsCollectingData() const override { return m_collecting != 0; }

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
    void OnButtonWizOffsets();
    void OnBnClickedButtonModifyParameters();
    void OnBnClickedButtonOpticalOffsets();
    void OnAlignWizFinish();
    void OnAlignWizAbort();
    void OnDataColl1dFinish(const fw::Message& message);
    void OnDataColl1dAbort();
    void OnDataColl1dAbortByOperator();
    void OnDocUpdate();
    void UpdateButtons();
    void UpdatePropertyList();

    unsigned SelectedBits() const { return m_selectedBits; }
    const CAxisData& WorkingAxis() const { return m_axis; }
    bool IsAligning() const { return m_aligning != 0; }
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

private:
    // True when the CMM takes the setting; else the operator is told with the text and the CMM's error.
    bool CmmAccepts(int status, const std::string& text, unsigned icon);
    void ReconfigureList();
    void ShowSheetMinimised();
    void RestoreSheet();
    void FocusMainWindow();
    void ShowMainView(unsigned command);
    void SetDefaultButton(QPushButton* button);
    std::string AppendToComments(const std::string& line);

    COrvaneDoc& m_doc;
    CEquipmentMgr* m_equipment;
    fw::qt::QtMessageSink m_sink;
    std::unique_ptr<CDataColl1D> m_run;
    CAxisData m_axis;
    // The template a run reads while it goes.
    CCmmCalibrationTemplate m_plan;
    float m_maxVel[3] = {0, 0, 0};
    float m_maxAccel[3] = {0, 0, 0};
    unsigned m_selectedBits = 0;
    int m_aligning = 0;
    int m_collecting = 0;
    int m_finishOffered = 0;
    int m_alignedAoa = 3;
    int m_alignedAom = 3;
    bool m_verified = false;
    std::chrono::system_clock::time_point m_startTime{};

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
