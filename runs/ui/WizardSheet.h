#pragma once

#include <QDialog>

#include <string>
#include <vector>

class CWizardPage;
class QLabel;
class QPushButton;
class QStackedWidget;

// A modeless property sheet in wizard mode: one page at a time with Back, Next and Finish; the
// Cancel button is hidden, so the sheet is left with its close box, which is ignored while a
// page collects data. The calibration wizards are built on it.
class CWizardSheet : public QDialog {
public:
    enum Buttons : unsigned { kBack = 1, kNext = 2, kFinish = 4 };

    CWizardSheet(const std::string& caption, QWidget* parent = nullptr);

    // Pages are shown in the order they are added; the sheet owns them.
    void AddPage(CWizardPage* page);
    int PageCount() const { return int(m_pages.size()); }
    CWizardPage* Page(int index) const;
    CWizardPage* ActivePage() const { return Page(m_active); }
    int ActiveIndex() const { return m_active; }
    // Shows the page when it agrees (OnSetActive); false leaves the sheet as it was.
    bool SetActivePage(int index);
    // Which of Back, Next and Finish are enabled; Back and Next are shown, Finish only when set.
    void SetWizardButtons(unsigned buttons);
    unsigned WizardButtons() const { return m_buttons; }

    // Around a run: out of the way while it goes on, then back above the main window with the focus.
    void Minimise();
    void Restore();

    QPushButton* BackButton() const { return m_back; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* FinishButton() const { return m_finish; }
    QPushButton* CancelButton() const { return m_cancel; }
    QPushButton* HelpButton() const { return m_help; }

    bool IsCollectingData() const;
    void OnNext();
    void OnBack();
    void OnFinish();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void ShowPage(int index);

    std::vector<CWizardPage*> m_pages;
    int m_active = -1;
    unsigned m_buttons = kNext;
    QLabel* m_caption;
    QStackedWidget* m_stack;
    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_finish;
    QPushButton* m_cancel;
    QPushButton* m_help;
};
