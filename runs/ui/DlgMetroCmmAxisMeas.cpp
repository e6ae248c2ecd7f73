/*
 * Edits repeat settings held in public members. setVisible copies the members into the controls
 * each time the dialog opens. accept validates the edits and writes them back only when every
 * needed value is in range, so Cancel leaves the members unchanged. Each change to the tests field
 * re-evaluates whether the interval and cycle controls are enabled.
 */
#include "runs/ui/DlgMetroCmmAxisMeas.h"

#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "widgets/NumEdit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

CDlgMetroCmmAxisMeas::CDlgMetroCmmAxisMeas(QWidget* parent) : QDialog(parent) {
    setObjectName("CDlgMetroCmmAxisMeas");
    setWindowTitle("CMM Axis Measurement");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_tests = new CNumEdit(1, 10000, this);
    m_minutes = new CNumEdit(1, 3600, this);
    m_cycle = new QCheckBox("Cycle axis between Tests", this);
    form->addRow("Number of tests:", m_tests);
    form->addRow("Time between tests [min]:", m_minutes);
    form->addRow(m_cycle);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgMetroCmmAxisMeas::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgMetroCmmAxisMeas::reject);
    connect(m_tests, &QLineEdit::textChanged, this, [this] { OnChangeNumberOfTests(); });
}

void CDlgMetroCmmAxisMeas::setVisible(bool visible) {
    if (visible) {
        m_tests->setText(QString::number(m_nNumberOfTests));
        m_minutes->setText(QString::number(m_nTimeBetweenTests));
        m_cycle->setChecked(m_bCycleAxis != 0);
        // The enabled state is set from the count just copied in, so it is right before the first
        // edit.
        OnChangeNumberOfTests();
    }
    QDialog::setVisible(visible);
}

void CDlgMetroCmmAxisMeas::OnChangeNumberOfTests() {
    const std::optional<double> tests = m_tests->Value();
    // An empty or out-of-range count is treated as 0 tests, which disables the repeat controls.
    const bool enabled = RepeatSettingsEnabled(tests ? unsigned(*tests) : 0u);
    m_minutes->setEnabled(enabled);
    m_cycle->setEnabled(enabled);
}

void CDlgMetroCmmAxisMeas::accept() {
    const std::optional<double> tests = m_tests->Value();
    const std::optional<double> minutes = m_minutes->Value();
    if (!tests) {
        fw::MessageBox("Please enter a number of tests between 1 and 10000.", fw::MB_ICONEXCLAMATION);
        return;
    }
    // A missing interval is refused only when more than one test is set. With one test, a blank
    // minutes field is accepted and m_nTimeBetweenTests keeps its old value.
    if (!minutes && RepeatSettingsEnabled(unsigned(*tests))) {
        fw::MessageBox("Please enter a time between tests of 1 to 3600 minutes.", fw::MB_ICONEXCLAMATION);
        return;
    }
    m_nNumberOfTests = unsigned(*tests);
    if (minutes)
        m_nTimeBetweenTests = unsigned(*minutes);
    m_bCycleAxis = m_cycle->isChecked() ? 1 : 0;
    QDialog::accept();
}
