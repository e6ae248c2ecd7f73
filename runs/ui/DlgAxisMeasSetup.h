#pragma once

#include "framework/qt/FrameClient.h"
#include "runs/AxisMeasSetup.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <array>
#include <memory>
#include <vector>

class CDlgVolcompCorrect;
class CFileChooser;
class CNumEdit;
class COrvaneDoc;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;

// The single-axis measurement ("General Axis Measurement Setup Dialog"): one error kind of one CMM
// axis measured outside the calibration wizard as a metrology test, optionally aligned first, and
// repeated a given number of times at a fixed interval with the CMM resting or cycling over the
// axis. Modeless and its own owner: closing it destroys it and tells the main frame (0x561).
class CDlgAxisMeasSetup : public QDialog, public fw::qt::FrameClient {
public:
    // The fields in their order.
    enum Field {
        kSamples,
        kIncrement,
        kRuns,
        kStartOffset,
        kStopOffset,
        kAcceleration,
        kVelocity,
        kScaleExp,
        kAngularStability,
        kLinearStability,
        kPinX,
        kPinY,
        kPinZ,
        kFieldCount
    };

    // run: the run object, a 1-D run on the equipment when none is given (tests pass theirs).
    CDlgAxisMeasSetup(COrvaneDoc& doc, CRunEquipment& equipment, QWidget* mainWindow,
                      std::unique_ptr<CDataCollection> run = nullptr, CFileChooser* chooser = nullptr);
    ~CDlgAxisMeasSetup() override;

    // The repeat settings of the metrology test set-up.
    void SetRepeat(unsigned intervalMinutes, unsigned count, int cycle);
    CAxisMeasSetup& Setup() { return m_setup; }

    CNumEdit* FieldEdit(Field field) const { return m_fields[size_t(field)]; }
    QAbstractButton* AxisRadio(int axis) const;
    QAbstractButton* ErrorTypeRadio(int type) const;
    QAbstractButton* CompensationRadio(CAxisMeasSetup::Compensation comp) const;
    QCheckBox* IncrementCorrection() const { return m_incrementCorrection; }
    QPushButton* StartButton() const { return m_start; }
    QPushButton* AlignButton() const { return m_align; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* AbortWaitButton() const { return m_abortWait; }
    QLabel* WaitLabel() const { return m_waitText; }
    QLabel* TempCompLabel() const { return m_tempComp; }
    bool IsWaitTimerActive() const { return m_waitTimer.isActive(); }

    void OnButtonStart();
    void OnBnClickedButtonAlign();
    void OnButtonApply();
    void OnAlignWizFinish();
    void OnAlignWizAbort();
    void OnDataColl1dFinish();
    void OnDataColl1dAbort();
    void OnDataColl1dAbortByOperator();
    void UpdateButtons();
    // Reads the fields; false, with the operator told which one, when a value is out of range.
    bool UpdateData(CAxisMeasSetup::Fields& fields);

    intptr_t OnFrameMessage(const fw::Message& message) override;
    std::vector<fw::qt::FrameSubscription> FrameMessages() const override { return Subscriptions(); }
    // What the window takes from the main frame while it is open.
    static std::vector<fw::qt::FrameSubscription> Subscriptions();

private:
    void BuildControls();
    void ShowFields(const CAxisMeasSetup::Fields& fields);
    void ShowCompensation();
    void OnCompensation(CAxisMeasSetup::Compensation comp);
    void ShowAgain();
    void FocusMainWindow();
    void StartWaiting();
    void OnWaitTimer();
    void EndWaiting();

    COrvaneDoc& m_doc;
    QWidget* m_mainWindow;
    CFileChooser* m_chooser;
    CAxisMeasSetup m_setup;
    CAxisMeasSetup::Fields m_shown;
    std::array<CNumEdit*, kFieldCount> m_fields{};
    QButtonGroup* m_axes = nullptr;
    QButtonGroup* m_types = nullptr;
    QButtonGroup* m_compensation = nullptr;
    QCheckBox* m_incrementCorrection = nullptr;
    QLabel* m_tempComp = nullptr;
    QLabel* m_waitText = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_align = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_abortWait = nullptr;
    QTimer m_waitTimer;
    QPointer<CDlgVolcompCorrect> m_correction;
};
