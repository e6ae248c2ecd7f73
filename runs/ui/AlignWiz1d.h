#pragma once

#include "runs/Alignment1d.h"

#include <QFont>
#include <QTimer>
#include <QWidget>

class CColorStatic;
class CAxisData;
class CCmmCalibrationTemplate;
class CEquipmentMgr;
class COrvaneDoc;
class QLabel;
class QPushButton;
class QTextBrowser;

namespace fw {
class MessageSink;
}

// The 1-D alignment wizard inside the 1-D laser view: instruction pages for the axis and error kind,
// stepped through with Next and Back, and the CMM actions Move Start, Reset and Move End, which the
// jog box can trigger as well. While the machine moves the window keeps painting and offers Abort.
// Finish hands back to the wizard page or dialog that started the alignment (0x554 to the owner).
class CAlignWiz1d : public QWidget {
public:
    // owner: the 1-D laser view, which passes the finish on to the main frame.
    CAlignWiz1d(CEquipmentMgr* equipment, const COrvaneDoc& document, fw::MessageSink& owner,
                QWidget* parent = nullptr);

    // Starts an alignment; both must be given.
    void AlignAxis(const CCmmCalibrationTemplate* calTemplate, const CAxisData* axis);
    // The jog-box keys: run the selected action, Next, select the next action.
    void SetCmmKeyDone();
    void SetCmmKeyPrint();
    void SetCmmKeyToggle();
    // The owner aborted the alignment (0x555).
    void OnAlignWizAbort();
    void OnButtonFinish();

    unsigned Step() const { return m_step; }
    bool Busy() const { return m_busy; }
    const CAlignment1d& Steps() const { return m_steps; }
    // The page file shown, empty before the first.
    QString PageShown() const { return m_page; }
    QPushButton* ActionButton(int action) const;
    QPushButton* AbortButton() const { return m_abort; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* BackButton() const { return m_back; }
    QPushButton* FinishButton() const { return m_finish; }
    QString StatusText() const;
    QString TitleText() const;
    // Tests poll faster than the machine's 100 ms.
    void SetPollInterval(int ms) { m_poll.setInterval(ms); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The title and the status panes take a smaller font rather than cut their texts off.
    void FitTexts();
    void SetWizardStep(unsigned step);
    void OnNext();
    void OnBack();
    void OnAction(int action);
    void OnPoll();
    void OnAbortWait();
    void EndAction();
    void UpdateButtons();
    void ShowStatus();

    CAlignment1d m_steps;
    fw::MessageSink& m_owner;
    bool m_busy = false;
    unsigned m_step = 0;
    QString m_page;
    QTimer m_poll;

    QPushButton* m_next;
    QPushButton* m_back;
    QPushButton* m_finish;
    CColorStatic* m_title;
    QFont m_titleFont;
    QPushButton* m_moveStart;
    QPushButton* m_moveEnd;
    QPushButton* m_reset;
    QPushButton* m_abort;
    QTextBrowser* m_browser;
    QLabel* m_statusPanes[3];
};
