#pragma once

#include <QDialog>

#include <string>

class QLabel;

// The one-line wait window ("Changing paper orientation ... Please wait..."): shown as soon as it
// is made, without a caption, closed when the object goes.
class CDlgMessage : public QDialog {
public:
    CDlgMessage(const std::string& text, QWidget* parent = nullptr);
    ~CDlgMessage() override;

    // Shows m_strMessage now, without waiting for the event loop.
    void Refresh();

    std::string m_strMessage;

private:
    QLabel* m_label;
};
