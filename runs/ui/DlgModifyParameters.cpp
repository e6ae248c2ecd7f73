/*
 * Edits a copy of one axis's calibration template values. The constructor fills the controls from
 * the copy. Each line edit is checked when editing finishes: a valid value goes straight into the
 * copy, and otherwise the rule's error text is shown in red. OK rechecks every edit, stores the
 * combo and checkbox choices, and accepts. Only the copy changes, so the caller's axis is
 * untouched until it takes the copy back.
 */
#include "runs/ui/DlgModifyParameters.h"

#include "framework/core/Format.h"
#include "framework/qt/QtText.h"
#include "runs/AxisParameterRules.h"
#include "widgets/FitText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using fw::qt::FromQString;
using fw::qt::ToQString;
using ParameterRules = CAxisParameterRules;

CDlgModifyParameters::CDlgModifyParameters(const CAxisData& axis, QWidget* parent)
    : QDialog(parent), m_axis(axis) {
    setWindowTitle("Modify the Default Calibration Template Values");
    // The values with the decimals they carry, up to the six the fields were always shown with.
    const auto decimals = [](double value) { return ToQString(fw::FormatDecimals(value, 0, 6)); };
    m_accel = new QLineEdit(ToQString(fw::Format("%i", int(axis.GetPerAccel()))));
    m_angle = new QLineEdit(decimals(axis.GetStabilityAngle()));
    m_linear = new QLineEdit(decimals(axis.GetStabilityLinear()));
    m_speed = new QLineEdit(ToQString(fw::Format("%i", int(axis.GetPerVel()))));
    // With ADS_NEGATIVE the increment is shown negated, so 10 appears as "-10". m_shownIncrement
    // keeps that text so Check can tell whether the operator changed it.
    m_increment = new QLineEdit(
        decimals(axis.GetADS() == ADS_NEGATIVE ? -axis.GetNominalIncrement() : axis.GetNominalIncrement()));
    m_shownIncrement = m_increment->text();
    m_samples = new QComboBox;
    for (int n = 1; n <= 20; ++n)
        m_samples->addItem(QString::number(n));
    // A stored count outside 1..20 shows as the nearest end, so 0 shows "1" and 25 shows "20". OK
    // writes index plus one back.
    m_samples->setCurrentIndex(std::clamp(int(axis.GetNoOfSamplesPerStep()), 1, 20) - 1);
    m_runs = new QComboBox;
    for (int n = 1; n <= 8; ++n)
        m_runs->addItem(QString::number(n));
    m_runs->setCurrentIndex(std::clamp(int(axis.GetReqNoOfRuns()), 1, 8) - 1);
    m_alignedPositive = new QCheckBox("Laser aligned in the positive direction");
    m_alignedPositive->setChecked(axis.GetLaserAlignedPositive() != 0);
    m_message = new QLabel;
    m_message->setStyleSheet("color: rgb(200, 0, 0);");
    m_message->setMinimumHeight(m_message->fontMetrics().height() * 2);

    // Runs already measured fix the step positions: the increment cannot change under them.
    const CRunStatus status = axis.GetRunStatus();
    // If GetStatus(0, type) reports RUN_COMPLETE for any data type, the increment becomes
    // read-only.
    for (int type = 0; type < kNoOfDataTypes; ++type)
        if (status.GetStatus(0, type) == RUN_COMPLETE)
            m_increment->setReadOnly(true);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_ok = box->button(QDialogButtonBox::Ok);
    auto* form = new QFormLayout(this);
    form->addRow("Move speed [%]:", m_speed);
    form->addRow("Acceleration [%]:", m_accel);
    form->addRow("Linear stability [\u00B5m]:", m_linear);
    form->addRow("Angle stability [\u00B5rad]:", m_angle);
    form->addRow("Nominal increment [mm]:", m_increment);
    form->addRow("Samples per step:", m_samples);
    form->addRow("Runs:", m_runs);
    form->addRow(m_alignedPositive);
    form->addRow(m_message);
    form->addRow(box);

    for (QLineEdit* edit : {m_accel, m_speed, m_linear, m_angle, m_increment})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { Check(edit); });
    connect(box, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    FitWindowTitle(this);
}

// The edit is matched by identity. Each rule returns an empty string on success and fills the
// parsed value. A read-only increment is skipped and counts as valid. A success clears the red
// message.
bool CDlgModifyParameters::Check(QLineEdit* edit) {
    const std::string text = FromQString(edit->text());
    std::string error;
    int percent = 0;
    double value = 0.0;
    if (edit == m_accel) {
        error = ParameterRules::Percent(text, ParameterRules::kAcceleration, percent);
        if (error.empty())
            m_axis.SetPerAccel(uint32_t(percent));
    } else if (edit == m_speed) {
        error = ParameterRules::Percent(text, ParameterRules::kSpeed, percent);
        if (error.empty())
            m_axis.SetPerVel(uint32_t(percent));
    } else if (edit == m_linear) {
        error = ParameterRules::Stability(text, ParameterRules::kLinearStability, value);
        if (error.empty())
            m_axis.SetStabilityLinear(value);
    } else if (edit == m_angle) {
        error = ParameterRules::Stability(text, ParameterRules::kAngleStability, value);
        if (error.empty())
            m_axis.SetStabilityAngle(value);
    } else if (edit == m_increment && !m_increment->isReadOnly()) {
        error = ParameterRules::Increment(text, value);
        // The increment's sign sets the direction sense: only a typed value may change it (an
        // axis whose sense is still unknown keeps it unknown).
        if (error.empty() && edit->text() != m_shownIncrement)
            m_axis.SetNominalIncrement(value);
    }
    m_message->setText(ToQString(error));
    return error.empty();
}

// It stops at the first invalid edit and leaves the dialog open with that edit's error shown.
// Edits checked before it have already been written into the copy.
void CDlgModifyParameters::OnOK() {
    // Every field again: OK may be pressed without leaving the edit last typed in.
    for (QLineEdit* edit : {m_accel, m_speed, m_linear, m_angle, m_increment})
        if (!Check(edit))
            return;
    // Combo index i stands for i + 1 samples or runs.
    m_axis.SetNoOfSamplesPerStep(uint32_t(m_samples->currentIndex() + 1));
    m_axis.SetReqNoOfRuns(uint32_t(m_runs->currentIndex() + 1));
    m_axis.SetLaserAlignedPositive(m_alignedPositive->isChecked() ? 1 : 0);
    accept();
}
