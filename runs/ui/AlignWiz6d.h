#pragma once

#include "framework/qt/CommandTarget.h"
#include "runs/Alignment6d.h"

#include <QFont>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <string>

class CColorStatic;
class CEquipmentMgr;
class COrvaneDoc;
class CPosMonitor2D;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace fw {
class MessageSink;
}

// The 6-D alignment wizard inside the 6-D laser view: the target monitor on the left, the step's
// instructions, Next, and a status bar with the alignment axis, the alignment state and what the
// wizard does. The monitor's context menu offers the single actions. While the CMM moves the window
// keeps painting, and Stop ends the wait. Finish and abort go to the owner (0x551, 0x552).
class CAlignWiz6d : public QWidget, public fw::qt::CommandTarget, public CAlignment6d::Display {
public:
    CAlignWiz6d(CEquipmentMgr* equipment, const COrvaneDoc& document, fw::MessageSink& owner,
                QWidget* parent = nullptr);
    ~CAlignWiz6d() override;

    void AlignAxis(const CCmmCalibrationTemplate& calTemplate, const CAxisData& axis);
    CPosMonitor2D* GetStrMonitor() const { return m_monitor; }
    // Next button and jog-box Done key.
    void SetNextWizardStep();
    // Ends the alignment without result; the owner hears of it.
    void OnAlignmentAbort();

    CAlignment6d& Steps() { return *m_steps; }
    const CAlignment6d& Steps() const { return *m_steps; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* StopButton() const { return m_stop; }
    QString TitleText() const;
    QString InstructionText() const;
    QString StatusText(int pane) const;
    bool TestTimerRunning() const { return m_test.isActive(); }
    // Tests poll faster than the machine's 100 ms.
    void SetPollInterval(int ms) { m_poll.setInterval(ms); }
    // The monitor's context menu, built with the present states.
    QMenu* CreateMenu(QWidget* parent);

    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // CAlignment6d::Display
    void Changed() override;
    void SetTestTimer(bool on) override;
    void Finished(const CAxisData& aligned) override;
    void Aborted() override;

private:
    // The title and the status panes take a smaller font rather than cut their texts off.
    void FitTexts();
    // The main window's CMM pane shows what the CMM does while an action drives it, and its state
    // once the action has ended.
    void TellCmmPane();
    void OnPoll();
    void StartAction(CAlignment6d::Action action);
    void ShowMenu(const QPoint& global);

    fw::MessageSink& m_owner;
    CPosMonitor2D* m_monitor;
    std::unique_ptr<CAlignment6d> m_steps;
    QTimer m_poll;
    QTimer m_test;

    QPushButton* m_next;
    QPushButton* m_stop;
    CColorStatic* m_title;
    QFont m_titleFont;
    QPlainTextEdit* m_instructions;
    QProgressBar* m_animation;
    std::array<QLabel*, 3> m_panes{};
    std::string m_cmmActivity; // what the CMM pane was last told of an action
};
