#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

// The wait window while the CMM homes before a calibration: the text and an Abort button, which
// ends the wait and has the machine stopped.
class CDlgHomingWait : public QDialog {
public:
    CDlgHomingWait(const std::string& text, QWidget* parent = nullptr);

    void SetText(const std::string& text);
    bool Aborted() const { return m_aborted; }
    QPushButton* AbortButton() const { return m_abort; }

private:
    bool m_aborted = false;
    QLabel* m_label;
    QPushButton* m_abort;
};
