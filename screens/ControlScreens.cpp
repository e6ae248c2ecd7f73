/*
 * Builds the control gallery, the splash window and an open and a save file dialog for the
 * screen-shot tool. The gallery lays out a grid: four sensor gauges across row 0, then in row 1 a
 * communication log over two columns, a group of fields and an icon list. The log's entries are
 * held in a member list that the log window is pointed at. Each catalog entry makes a new widget
 * on every call, cast to QWidget* so all the lambdas return one type.
 */
#include "screens/ControlScreens.h"

#include "widgets/ColorStatic.h"
#include "widgets/FileDialogEx.h"
#include "widgets/IconListBox.h"
#include "widgets/NumEdit.h"
#include "widgets/SensorCtrl.h"
#include "widgets/WndCmmComm.h"
#include "widgets/WndSplash.h"

#include "app/CommandIds.h"
#include "devices/CommLog.h"
#include "framework/qt/FileIcon.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// All four display parts together, for the three gauges that show every part.
constexpr unsigned kFullGauge = CSensorModel::kReadingOnly | CSensorModel::kIntensityBar |
                                CSensorModel::kStabilityBar | CSensorModel::kRangeBar;

CSensorCtrl* Gauge(QWidget* parent, const char* title, const char* unit, unsigned style) {
    auto* gauge = new CSensorCtrl(parent, 0, style);
    gauge->SetTitle(title, unit);
    // The minimum size is the size hint, so the grid cannot squeeze a gauge below the size it asks
    // for.
    gauge->setMinimumSize(gauge->sizeHint());
    return gauge;
}

// Every control once, in the states an operator meets them in.
class ControlGallery : public QWidget {
public:
    ControlGallery() {
        setWindowTitle("Own controls");
        auto* grid = new QGridLayout(this);

        auto* inside = Gauge(this, "X linear", "[\xB5m]", kFullGauge);
        inside->SetRange(-1.0, 1.0, true);
        inside->SetReading(0.5234);
        inside->SetStability(0.1);
        inside->SetIntensity(82);
        auto* outside = Gauge(this, "Y pitch", "[\xB5rad]", kFullGauge);
        outside->SetRange(-1.0, 1.0, true);
        // A reading of 2.0 against the range -1 to 1, next to 0.5234 on the first gauge, with a
        // worse stability (0.9 against 0.1) and intensity (35 against 82).
        outside->SetReading(2.0);
        outside->SetStability(0.9);
        outside->SetIntensity(35);
        // No SetRange here; this gauge shows error text, no stability target and zero intensity.
        auto* error = Gauge(this, "Z yaw", "[\xB5rad]", kFullGauge);
        error->SetReading(0.25);
        error->SetErrorText("No beam");
        error->HideStabilityTarget();
        error->SetIntensity(0);
        // The literal is split after \xB0 because C is a hex digit: written as one literal, \xB0C
        // would be read as a single escape.
        auto* plain = Gauge(this, "Air temp.",
                            "[\xB0"
                            "C]",
                            CSensorModel::kReadingOnly);
        plain->SetAccuracy(2, 2);
        plain->SetRange(15.0, 25.0, true);
        plain->SetReading(20.13);
        grid->addWidget(inside, 0, 0);
        grid->addWidget(outside, 0, 1);
        grid->addWidget(error, 0, 2);
        grid->addWidget(plain, 0, 3);

        // Eight entries with six different second arguments, one of them empty.
        m_log.Add("STATUS", "<< ");
        m_log.Add("X 120.000 Y 45.500 Z -10.250", ">> ");
        m_log.Add("MOVE X 150.000", "<< ");
        m_log.Add("ok", ">> ");
        m_log.Add("ERROR 12 axis limit", "<< ");
        m_log.Add("Connected on COM1", "");
        m_log.Add("jog key 3", "-> ");
        m_log.Add("print", "<- ");
        auto* comm = new CWndCmmComm(cmd::kClearCommLog, this);
        comm->AssociateList(&m_log);
        // Nine line heights for the eight entries.
        comm->setMinimumHeight(comm->Layout().LineHeight() * 9);
        grid->addWidget(comm, 1, 0, 1, 2);

        auto* fields = new QGroupBox("Fields", this);
        auto* form = new QFormLayout(fields);
        // The first static gives both colours, the second passes std::nullopt for its first
        // colour.
        form->addRow("Status:", new CColorStatic("Laser ready", fields, Rgb{0, 160, 0}, Rgb{255, 255, 255}));
        form->addRow("Warning:", new CColorStatic("Beam interrupted", fields, std::nullopt, Rgb{200, 0, 0}));
        // The text -2.75 lies between the two numbers given to the edit, -5.5 and 5.0.
        auto* edit = new CNumEdit(-5.5, 5.0, fields);
        edit->setText("-2.75");
        form->addRow("Offset (mm):", edit);
        grid->addWidget(fields, 1, 2);

        // The program's own icons, drawn at the rows' icon size as the rows are made for.
        auto* icons = new CIconListBox(this);
        icons->AddIcon(fw::qt::FileIcon(":/icons/cmm_move.svg"));
        // item(0), item(1) and item(2) follow the order of AddIcon, so each text goes to the icon
        // added just before it.
        icons->item(0)->setText("CMM controller");
        icons->AddIcon(fw::qt::FileIcon(":/icons/view_laser1d.svg"));
        icons->item(1)->setText("Laser interferometer");
        icons->AddIcon(fw::qt::FileIcon(":/icons/level_sensors.svg"));
        icons->item(2)->setText("Electronic level");
        icons->setCurrentRow(1);
        // The widest row's width plus the frame on both sides and 4 pixels, so the widest row fits
        // inside the frame.
        icons->setMinimumWidth(icons->sizeHintForColumn(0) + 2 * icons->frameWidth() + 4);
        grid->addWidget(icons, 1, 3);
    }

private:
    CCommLog m_log;
};

} // namespace

ScreenCatalog ControlScreens() {
    return {
        {"OwnControls", [] { return static_cast<QWidget*>(new ControlGallery); }},
        {"CWndSplash", [] { return static_cast<QWidget*>(new CWndSplash(nullptr, 0)); }},
        {"CFileDialogEx",
         [] {
             // The filter text is pairs of description and pattern separated by |, ended by ||.
             auto* dialog = new CFileDialogEx(true, "ovd", {}, CFileDialogEx::kFileMustExist,
                                              "Orvane Documents (*.ovd)|*.ovd|All Files (*.*)|*.*||");
             dialog->SetWindowTextButtonOK("Import");
             return static_cast<QWidget*>(dialog);
         }},
        {"CFileDialogEx_Save",
         [] {
             // A save dialog with SN123.cmp as the default file name and the overwrite-prompt
             // flag, its OK button renamed to Export.
             auto* dialog =
                 new CFileDialogEx(false, "cmp", "SN123.cmp", CFileDialogEx::kOverwritePrompt,
                                   "T&K VolComp File (*.cmp) |*.cmp|QMX VolComp File (*.dat) |*.dat||");
             dialog->SetWindowTextButtonOK("Export");
             return static_cast<QWidget*>(dialog);
         }},
    };
}
