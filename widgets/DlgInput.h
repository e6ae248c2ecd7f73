#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;

// The one-field input dialog ("Input Dialog"): set the prompt and the value, run it, read the
// value after OK.
class CDlgInput : public QDialog {
public:
    explicit CDlgInput(QWidget* parent = nullptr);
    ~CDlgInput() override;

    void setVisible(bool visible) override;
    void accept() override;

    QLineEdit* Edit() const { return m_edit; }

    std::string m_strPrompt;
    std::string m_strValue;

private:
    QLabel* m_prompt;
    QLineEdit* m_edit;
};
