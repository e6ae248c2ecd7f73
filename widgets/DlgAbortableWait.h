#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

// The wait window of a wait the operator may end (the machine homing): its text and an Abort
// button, which Escape and closing the window press too. While it is up the program's other
// windows take no input but go on painting.
class CDlgAbortableWait : public QDialog {
public:
    CDlgAbortableWait(const std::string& text, QWidget* parent = nullptr);

    void SetText(const std::string& text);
    // Lets the event loop run for ms, or until Abort is pressed; true once it was.
    bool Pause(unsigned ms);
    bool Aborted() const { return m_aborted; }
    QPushButton* AbortButton() const { return m_abort; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_aborted = false;
    QLabel* m_label;
    QPushButton* m_abort;
};
