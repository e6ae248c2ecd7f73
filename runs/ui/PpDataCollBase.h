#pragma once

#include "document/AxisData.h"
#include "document/CmmCalibrationTemplate.h"
#include "framework/qt/FrameClient.h"
#include "runs/DataPageRules.h"
#include "runs/ui/WizardPage.h"

#include <chrono>
#include <set>
#include <string>
#include <vector>

class CEquipmentMgr;
class CLaser;
class COrvaneDoc;
class QTreeWidget;

namespace fw {
class MessageSink;
}

// What the data pages of the 1-D and the 6-D calibration wizards share: the working copy of the
// selected axis, the alignment and collection states, the CMM checks and notes of the activation,
// the offsets dialog, the sheet minimised while the machine moves, and the leaving of the page.
class CPpDataCollBase : public CWizardPage, public fw::qt::FrameClient, public CDataPageRules {
public:
    bool OnWizardBack() override;
    void OnWizardFinish() override;
    bool IsCollectingData() const override { return m_collecting != 0; }

    void OnButtonWizOffsets();
    virtual void UpdatePropertyList() = 0;

    const CAxisData& WorkingAxis() const { return m_axis; }
    bool IsAligning() const { return m_aligning != 0; }

protected:
    CPpDataCollBase(const char* caption, COrvaneDoc& doc, CEquipmentMgr* equipment, QWidget* parent);

    // The start of an activation: the laser's system information and the spare value go into the
    // calibration information with the start time, the laser takes the manual environment, and the
    // CMM's maxima are read and its checks passed. False refuses the page (the operator was told).
    bool PrepareActivation(CLaser* laser, int spare);
    // True when the CMM takes the setting; else the operator is told with the text and the CMM's error.
    bool CmmAccepts(int status, const std::string& text, unsigned icon);
    static int Ask(const std::string& text, unsigned style, const std::string& caption = {});
    // Before a run: a working axis with fewer steps than the error map needs is told, and the
    // operator may still go on; whether to start. Once he has gone on, the axis's later runs start
    // without the question.
    bool StartsWithTheStepsItHas();
    static fw::MessageSink* MainWindow();

    // The working axis after an aborted run back into the document, unless every run holds what it
    // held before: the abort's bookkeeping of a run that did not happen is no change of its own.
    void StoreAbortedAxis();
    // A finished run stored its axis.
    void NoteNewData() { m_newData = true; }

    void ShowProperties(QTreeWidget* list, const std::vector<Row>& rows, int rowCount);
    void ShowSheetMinimised();
    void RestoreSheet();
    void FocusMainWindow();
    // The main window's view (graph or table) of the working axis.
    void ShowMainView(unsigned command);
    // The views show the working axis, and the error kind the page has chosen.
    void ShowWorkingAxis();
    // The error kind the page has chosen for its runs; -1 leaves the document's.
    virtual int ChosenKind() const { return -1; }

    COrvaneDoc& m_doc;
    CEquipmentMgr* m_equipment;
    CAxisData m_axis;
    // The template a run reads while it goes.
    CCmmCalibrationTemplate m_plan;
    float m_maxVel[3] = {0, 0, 0};
    float m_maxAccel[3] = {0, 0, 0};
    int m_aligning = 0;
    int m_collecting = 0;
    int m_finishOffered = 0;
    int m_alignedAoa = 3;
    int m_alignedAom = 3;
    std::chrono::system_clock::time_point m_startTime{};
    // Whether a run has changed the document since the page was activated.
    bool m_newData = false;
    // The axes whose too few steps for the error map the operator has accepted.
    std::set<int> m_shortAxesAccepted;
};
