#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The export program's only window: a small dialog titled with the program's name that tells the operator the
// VolComp file will now be generated; OK goes on, Escape cancels the export.
class COrvportDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kText = "The VolCompFile will now be generated.";

    explicit COrvportDlg(QWidget* parent = nullptr);

    QPushButton* OkButton() const { return m_ok; }
    QLabel* TextLabel() const { return m_text; }

    // Runs the dialog modally; true on OK.
    static bool Confirm();

private:
    QLabel* m_text;
    QPushButton* m_ok;
};
