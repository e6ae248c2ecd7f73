#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

// Asks in which sense the scale readings run along the beam, when the axis does not know it yet.
class CDlgQueryADS : public QDialog {
public:
    explicit CDlgQueryADS(QWidget* parent = nullptr);
    // 0 positive, 1 negative, -1 none chosen.
    int Choice() const;

    QRadioButton* Positive() const { return m_positive; }
    QRadioButton* Negative() const { return m_negative; }
    QPushButton* OkButton() const { return m_ok; }

private:
    QRadioButton* m_positive;
    QRadioButton* m_negative;
    QPushButton* m_ok;
};
