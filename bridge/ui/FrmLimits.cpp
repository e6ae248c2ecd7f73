/*
 * Builds and runs the parameter dialog. The constructor lays out six limit boxes in Plus and Minus
 * rows for X, Y and Z, three more number boxes, a manual check box and a three-way
 * temperature-compensation choice. Load must run before each showing: it keeps the bridge and the
 * settings store, fills every box from the settings and clears the result flag. Record fills one
 * row from the machine's position. OK passes the texts to LimitsCheck and shows the first failing
 * message in red; otherwise it writes every value back under the keys Load read, sets the result
 * flag and hides the dialog.
 */
#include "bridge/ui/FrmLimits.h"

#include "bridge/BridgeSettings.h"
#include "bridge/ui/LimitsCheck.h"
#include "framework/core/Format.h"
#include "framework/qt/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using fw::qt::FromQString;
using fw::qt::ToQString;

namespace {

// Settings keys of the six limit boxes, in the order X plus, X minus, Y plus, Y minus, Z plus, Z
// minus. Load and Ok build their box arrays in this same order, so index i pairs each key with its
// box.
const char* const kLimitNames[6] = {"XPlus", "XMinus", "YPlus", "YMinus", "ZPlus", "ZMinus"};

QLineEdit* NumberBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // Only digits, "-" and "." get into the box.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression("[-0-9.]*"), box));
    return box;
}

// Text of a recorded coordinate, formatted by BridgeSettings::NumberText.
QString Shortest(double v) {
    return ToQString(BridgeSettings::NumberText(v));
}

} // namespace

frmLimits::frmLimits(QWidget* parent) : QDialog(parent) {
    setObjectName("frmLimits");
    setWindowTitle("Cmm Parameters");
    // The dialog stays above other windows while the operator moves the machine to record limits.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        "The values below are the last known values. If the machine under test has not changed then you can "
        "accept these values. For new machines enter values or, for the limits, move the machine to the "
        "appropriate limit and select the 'Record' button.",
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* grid = new QGridLayout();
    // The limits are millimetres, as the machine reports its position.
    const char* columns[3] = {"X [mm]", "Y [mm]", "Z [mm]"};
    // Grid row 0 holds the axis captions in columns 1 to 3; column 0 holds the row captions and
    // column 4 the Record buttons.
    for (int c = 0; c < 3; ++c)
        grid->addWidget(new QLabel(columns[c], this), 0, c + 1, Qt::AlignHCenter);
    const char* rows[2] = {"Plus", "Minus"};
    for (int r = 0; r < 2; ++r) {
        grid->addWidget(new QLabel(rows[r], this), r + 1, 0);
        // Row r 0 is Plus and r 1 is Minus, and the object names end in the same digit.
        txtX[r] = NumberBox(this, r ? "txtX1" : "txtX0");
        txtY[r] = NumberBox(this, r ? "txtY1" : "txtY0");
        txtZ[r] = NumberBox(this, r ? "txtZ1" : "txtZ0");
        grid->addWidget(txtX[r], r + 1, 1);
        grid->addWidget(txtY[r], r + 1, 2);
        grid->addWidget(txtZ[r], r + 1, 3);
        butRecord[r] = new QPushButton("Record...", this);
        butRecord[r]->setObjectName(r ? "butRecord1" : "butRecord0");
        // With autoDefault off, pressing Enter in a number box does not press a Record button.
        butRecord[r]->setAutoDefault(false);
        grid->addWidget(butRecord[r], r + 1, 4);
        // r is captured by value, so each button fills its own row: Record on the Minus row calls
        // Record(1).
        connect(butRecord[r], &QPushButton::clicked, this, [this, r] { Record(r); });
    }
    layout->addLayout(grid);

    // box is a reference to the member pointer, so each call sets txtAccel, txtTime or txtSpeed
    // itself.
    auto numberRow = [&](const char* caption, QLineEdit*& box, const char* name) {
        auto* label = new QLabel(caption, this);
        label->setWordWrap(true);
        layout->addWidget(label);
        box = NumberBox(this, name);
        layout->addWidget(box);
    };
    numberRow("Enter the Maximum X axis Acceleration that this machine is rated at (mm/s\u00B2)", txtAccel,
              "txtAccel");
    numberRow("Estimated Move settling time (secs)", txtTime, "txtTime");
    numberRow("Enter the Maximum MoveSpeed that this machine is rated at (mm/sec)", txtSpeed, "txtSpeed");

    auto* options = new QHBoxLayout();
    chkManual = new QCheckBox("Manual Cmm", this);
    chkManual->setObjectName("chkManual");
    options->addWidget(chkManual);
    auto* frame = new QGroupBox("Temp Comp", this);
    auto* frameLayout = new QHBoxLayout(frame);
    // The group keeps the three options exclusive and gives them ids 0 to 2, which are the stored
    // TempComp values.
    m_tempComp = new QButtonGroup(this);
    const char* kinds[3] = {"None", "Linear", "Parametric"};
    for (int i = 0; i < 3; ++i) {
        optTempComp[i] = new QRadioButton(kinds[i], frame);
        optTempComp[i]->setObjectName(QString("optTempComp%1").arg(i));
        m_tempComp->addButton(optTempComp[i], i);
        frameLayout->addWidget(optTempComp[i]);
    }
    options->addWidget(frame);
    layout->addLayout(options);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName("lblMessage");
    lblMessage->setStyleSheet("color: rgb(192, 0, 0);");
    lblMessage->setWordWrap(true);
    layout->addWidget(lblMessage);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    butOK = new QPushButton("OK", this);
    butOK->setObjectName("butOK");
    butCancel = new QPushButton("Cancel", this);
    butCancel->setObjectName("butCancel");
    // Neither button is a default, so Enter in a box never closes the dialog.
    butOK->setAutoDefault(false);
    butCancel->setAutoDefault(false);
    buttons->addWidget(butOK);
    buttons->addWidget(butCancel);
    layout->addLayout(buttons);
    connect(butOK, &QPushButton::clicked, this, [this] { Ok(); });
    // Cancel goes through the overridden reject, which only hides the dialog.
    connect(butCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void frmLimits::Load(BridgeAccess* driver, fw::SettingsStore& settings) {
    m_driver = driver;
    m_settings = &settings;
    // Cleared so that an OK from an earlier showing does not count for this one.
    m_isOK = false;
    BridgeSettings s(settings);
    QLineEdit* limits[6] = {txtX[0], txtX[1], txtY[0], txtY[1], txtZ[0], txtZ[1]};
    for (int i = 0; i < 6; ++i)
        limits[i]->setText(ToQString(s.Text(kLimitNames[i], "0")));
    txtAccel->setText(ToQString(s.Text("MaxAccel", "1000")));
    txtTime->setText(ToQString(s.Text("SetTime", "3")));
    txtSpeed->setText(ToQString(s.Text("MoveSpeed", "200")));
    // Any nonzero stored number checks the box; Ok writes "1" or "0".
    chkManual->setChecked(fw::ToInt(s.Text("Manual", "0")) != 0);
    const int kind = fw::ToInt(s.Text("TempComp", "0"));
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all three are cleared and then restored.
    m_tempComp->setExclusive(false);
    for (QRadioButton* option : optTempComp)
        option->setChecked(false);
    m_tempComp->setExclusive(true);
    // A stored kind outside 0 to 2 leaves no option checked; Ok then stores 0.
    if (kind >= 0 && kind < 3)
        optTempComp[kind]->setChecked(true);
    lblMessage->clear();
}

void frmLimits::Record(int row) {
    double x = 0, y = 0, z = 0;
    // Without a bridge, or when the read fails, the row keeps its old text and no message is
    // shown.
    if (!m_driver || m_driver->ReadPosition(x, y, z) != 0)
        return;
    txtX[row]->setText(Shortest(x));
    txtY[row]->setText(Shortest(y));
    txtZ[row]->setText(Shortest(z));
}

void frmLimits::Ok() {
    LimitsCheck::Texts t;
    QLineEdit* limits[6] = {txtX[0], txtX[1], txtY[0], txtY[1], txtZ[0], txtZ[1]};
    for (int i = 0; i < 6; ++i)
        t.limits[size_t(i)] = FromQString(limits[i]->text());
    t.accel = FromQString(txtAccel->text());
    t.time = FromQString(txtTime->text());
    t.speed = FromQString(txtSpeed->text());
    // The texts are checked as typed; nothing is stored unless the message is empty.
    const std::string message = LimitsCheck::Message(t);
    if (!message.empty()) {
        lblMessage->setText(ToQString(message));
        // The dialog stays open with the message, and the settings are left unchanged.
        return;
    }
    lblMessage->clear();
    // Without a settings store the values are not written, but the dialog still reports OK.
    if (m_settings) {
        BridgeSettings s(*m_settings);
        for (int i = 0; i < 6; ++i)
            s.SetText(kLimitNames[i], t.limits[size_t(i)]);
        s.SetText("MaxAccel", t.accel);
        s.SetText("SetTime", t.time);
        s.SetText("MoveSpeed", t.speed);
        s.SetText("Manual", chkManual->isChecked() ? "1" : "0");
        // checkedId is -1 when no option is checked; max turns that into 0, "None".
        s.SetText("TempComp", std::to_string(std::max(0, m_tempComp->checkedId())));
    }
    m_isOK = true;
    // IsOK, not the dialog's result code, tells the caller that the values were accepted.
    hide();
}

void frmLimits::reject() {
    // m_isOK is not changed here; Load has already cleared it.
    hide();
}

void frmLimits::closeEvent(QCloseEvent* event) {
    // Closing the window only hides it, so the same dialog object serves the next Load.
    event->ignore();
    hide();
}
