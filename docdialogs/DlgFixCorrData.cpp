/*
 * Edits six fixture squareness values and a fixture serial number. The values are stored in
 * microradians and shown either in microradians or in the other unit that CFixCorrUnits labels.
 * Show converts the stored values for display. OnEdited converts typed text back. OnSwitchUnits
 * flips the display unit and shows the values again. On OK a required serial must pass
 * CFixCorrUnits::CheckSerial before the dialog closes.
 */
#include "docdialogs/DlgFixCorrData.h"

#include "docdialogs/FixCorrUnits.h"
#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "framework/qt/QtText.h"
#include "widgets/NumEdit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using fw::qt::FromQString;
using fw::qt::ToQString;

namespace {

// The dialog's rows in screen order, each with the position of its value.
struct Row {
    const char* label;
    int value;
};
// The value position, not the screen row, names each edit and unit label and picks the slot in
// m_edits, m_units and m_values.
constexpr Row kRows[CDlgFixCorrData::kValues] = {
    {"X (X-Roll):", 0},        {"Y (Y-Roll):", 1},        {"Z (Z-Roll):", 2},
    {"XY (X-Horizontal):", 3}, {"XZ (Z-Horizontal):", 4}, {"YZ (Z-Vertical):", 5},
};

} // namespace

CDlgFixCorrData::CDlgFixCorrData(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Fixture Squareness Correction Data");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int r = 0; r < kValues; ++r) {
        const int v = kRows[r].value;
        grid->addWidget(new QLabel(kRows[r].label, this), r, 0);
        auto* edit = new CNumEdit(this);
        edit->EnableFloatingPoint(true);
        edit->EnableNegative(true);
        edit->setObjectName(QString("value%1").arg(v));
        // textEdited fires only on typing, not on the setText calls in Show, so redrawing never
        // writes rounded text back into m_values.
        connect(edit, &QLineEdit::textEdited, this, [this, v] { OnEdited(v); });
        grid->addWidget(edit, r, 1);
        m_edits[size_t(v)] = edit;
        auto* unit = new QLabel(this);
        unit->setObjectName(QString("unit%1").arg(v));
        unit->setMinimumWidth(fontMetrics().horizontalAdvance("[arcsec/m]") + 4);
        grid->addWidget(unit, r, 2);
        m_units[size_t(v)] = unit;
    }
    grid->addWidget(new QLabel("Fixture Serial Number:", this), kValues, 0);
    m_serial = new QLineEdit(this);
    m_serial->setObjectName("serial");
    m_serial->setMaxLength(kSerialChars);
    grid->addWidget(m_serial, kValues, 1);
    layout->addLayout(grid);

    // The unit switch acts on the table, so it stands apart from the buttons that close the dialog.
    auto* switchUnits = new QPushButton("Switch Units", this);
    switchUnits->setObjectName("switchUnits");
    switchUnits->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName("ok");
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName("cancel");
    auto* row = new QHBoxLayout;
    row->addWidget(switchUnits);
    row->addStretch(1);
    row->addWidget(buttons);
    layout->addLayout(row);
    connect(switchUnits, &QPushButton::clicked, this, &CDlgFixCorrData::OnSwitchUnits);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgFixCorrData::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgFixCorrData::reject);
    // The serial starts out editable and held to kSerialChars; SetSerialRequired also sets the
    // limit set just above.
    SetSerialRequired(true);
    Show();
}

void CDlgFixCorrData::SetValues(const std::array<double, kValues>& values) {
    m_values = values;
    Show();
}

void CDlgFixCorrData::SetSerialNo(const std::string& serial) {
    m_serialNo = serial;
    m_serial->setText(ToQString(serial));
}

void CDlgFixCorrData::SetSerialRequired(bool required) {
    m_serialRequired = required;
    m_serial->setEnabled(required);
    // A serial that is only shown is shown whole, whatever its length; only a typed one is held to
    // the four characters of a fixture serial.
    m_serial->setMaxLength(required ? kSerialChars : 32767);
    // Setting the flag rewrites the field with the stored serial, which drops anything typed that
    // OK has not yet stored.
    m_serial->setText(ToQString(m_serialNo));
}

void CDlgFixCorrData::Show() {
    // In the other unit the shown value is the stored one divided by kMicroradPerArcsec. A stored
    // value equal to kMicroradPerArcsec microradians therefore shows as 1.
    const double factor = m_microradians ? 1.0 : 1.0 / CFixCorrUnits::kMicroradPerArcsec;
    for (int v = 0; v < kValues; ++v) {
        m_edits[size_t(v)]->setText(ToQString(fw::FormatShown("%.10g", m_values[size_t(v)] * factor)));
        m_units[size_t(v)]->setText(ToQString(CFixCorrUnits::UnitLabel(v, m_microradians)));
    }
}

void CDlgFixCorrData::OnEdited(int index) {
    // The value is kept in microradians, so switching units back and forth changes nothing.
    const std::optional<double> shown = m_edits[size_t(index)]->Value();
    // Text that gives no number stores 0 for that value.
    const double value = shown.value_or(0.0);
    m_values[size_t(index)] = m_microradians ? value : value * CFixCorrUnits::kMicroradPerArcsec;
}

void CDlgFixCorrData::OnSwitchUnits() {
    m_microradians = !m_microradians;
    Show();
}

void CDlgFixCorrData::accept() {
    const std::string serial = FromQString(m_serial->text());
    if (m_serialRequired) {
        const std::string error = CFixCorrUnits::CheckSerial(serial);
        if (!error.empty()) {
            // After the error, the dialog stays open with the typed serial so it can be corrected.
            fw::Context().prompt->Ask(error, "", fw::MB_ICONERROR, 0);
            return;
        }
        // The serial is stored only when it is required; otherwise m_serialNo keeps the value set
        // by SetSerialNo.
        m_serialNo = serial;
    }
    QDialog::accept();
}
