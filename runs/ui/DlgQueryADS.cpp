/*
 * Dialog with two radio buttons for the axis direction sense. Its OK button stays disabled until
 * one button is checked, and Choice reports the checked one as 0 or 1, or -1 when neither is.
 */
#include "runs/ui/DlgQueryADS.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CDlgQueryADS::CDlgQueryADS(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Query Axis Directions Sense");
    m_positive =
        new QRadioButton("Positive   (Scale readings increase as sensor head moves away from LASER source)");
    m_negative =
        new QRadioButton("Negative (Scale readings decrease as sensor head moves away from LASER source)");
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_ok = box->button(QDialogButtonBox::Ok);
    // Neither button starts checked, so OK waits for the first toggle.
    m_ok->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_positive);
    layout->addWidget(m_negative);
    layout->addWidget(box);
    // Each toggle re-evaluates Choice; once a button is checked the result stays 0 or 1, so OK
    // stays enabled.
    for (QRadioButton* b : {m_positive, m_negative})
        connect(b, &QRadioButton::toggled, this, [this] { m_ok->setEnabled(Choice() >= 0); });
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CDlgQueryADS::Choice() const {
    if (m_positive->isChecked())
        return 0;
    if (m_negative->isChecked())
        return 1;
    return -1;
}
