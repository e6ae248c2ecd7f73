/*
 * Reads a probe amplifier on a serial port and, when one is given, a 1-D laser, and shows both on
 * two gauges each time the read timer fires. The recorder owns the readings and the recorded rows;
 * the dialog gives it a callback that takes one amplifier reading, and it calls the laser itself.
 * OnConnect sets the amplifier's interface from the port text, connects and initializes it, and
 * only an amplifier that is then alive starts the timer and enables Record. After every change to
 * the rows, ShowRows rebuilds the whole list from the recorder and UpdateButtons sets the buttons
 * from the connection flag and the row count.
 */
#include "equipment/ui/DlgMetroIndVsLaser.h"

#include "equipment/EquipmentMgr.h"
#include "equipment/ui/EquipmentButtonRules.h"
#include "equipment/ui/EquipmentPortText.h"
#include "equipment/ui/PortComboBox.h"
#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "framework/qt/QtText.h"
#include "instruments/Laser1D.h"
#include "instruments/ResultCodes.h"
#include "instruments/amplifier/AmpTnk1025.h"
#include "widgets/NumEdit.h"
#include "widgets/SensorCtrl.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using fw::qt::FromQString;
using fw::qt::ToQString;

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// Both devices read millimetres.
constexpr const char* kUnit = "[mm]";

// Makes a gauge that shows a reading and an intensity bar on black, with the caller's colour for
// its controls. It has no parent here and gets one when Build adds it to the dialog's layout.
CSensorCtrl* Gauge(const char* name, const char* title, Rgb controls) {
    auto* gauge = new CSensorCtrl(nullptr, 0, CSensorModel::kReadingOnly | CSensorModel::kIntensityBar);
    gauge->setObjectName(name);
    gauge->SetTitle(title, kUnit);
    gauge->SetBkColor(kBlack);
    gauge->SetControlsColor(controls);
    gauge->SetRangeColor(kWhite, {255, 255, 0});
    gauge->SetIntensityColor({255, 0, 0}, {0, 255, 255}, kWhite);
    gauge->setMinimumSize(200, 83);
    return gauge;
}

// Auto-default is off so that pressing Enter, for example in the averaging box, does not press the
// button.
QPushButton* Button(const char* text, const char* name) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The recorder gets a reading callback and the laser. The callback captures once; on success it
// stores the sensor value and returns true. On failure it gives the amplifier's error cause or,
// when that is empty, the text of the result code.
CDlgMetroIndVsLaser::CDlgMetroIndVsLaser(CLaser1D* laser, QWidget* parent)
    : QDialog(parent), m_amplifier(std::make_unique<CAmpTnk1025>()), m_laser(laser),
      m_recorder(
          [this](double& value, std::string& error) {
              const int rc = m_amplifier->Capture(0);
              if (rc == instr::kSuccess) {
                  value = m_amplifier->GetSensor();
                  return true;
              }
              error = m_amplifier->GetErrorCause();
              // Some failures leave no cause, so the code's own text stands in and the error is
              // never empty.
              if (error.empty())
                  error = instr::ResultText(rc);
              return false;
          },
          laser) {
    setWindowTitle("Straightness Indicator vs. Laser");
    Build();
}

// The amplifier is let go with the window.
CDlgMetroIndVsLaser::~CDlgMetroIndVsLaser() = default;

void CDlgMetroIndVsLaser::Build() {
    m_indicatorGauge = Gauge("indicatorGauge", "Indicator", {0, 255, 0});
    // White rather than black: black on the black background would hide the gauge's title.
    m_laserGauge = Gauge("laserGauge", "Laser", kWhite);
    m_port = new CPortComboBox;
    m_port->setObjectName("port");
    m_port->onDropDown = [this] { m_port->FillFreePorts(fw::Context().equipment); };
    // Asks for a port as the Equipment Manager's box does.
    m_port->setEditText(CEquipmentButtonRules::kSelectPort);
    m_connect = Button("&Connect", "connect");
    // The averaging count may range from 0 to the recorder's limit and starts at 5.
    m_count = new CNumEdit(0.0, double(CStrIndRecorder::kMaxCount));
    m_count->setObjectName("count");
    m_count->setText(QString::number(kDefaultCount));
    auto* zero = Button("&Zero", "zero");
    // Zero is only offered when the dialog was given a laser.
    zero->setEnabled(m_laser != nullptr);
    auto* record = m_record = Button("&Record", "record");
    m_rows = new QTreeWidget;
    m_rows->setObjectName("rows");
    m_rows->setRootIsDecorated(false);
    m_rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rows->setHeaderLabels({"Time", QString("Laser ") + kUnit, QString("Indicator ") + kUnit});
    m_rows->header()->setDefaultAlignment(Qt::AlignCenter);
    m_rows->header()->setSectionResizeMode(QHeaderView::Stretch);
    // The filter sees clicks on the list's empty area, which the list itself would not use to
    // clear the selection.
    m_rows->viewport()->installEventFilter(this);
    m_deleteLine = Button("Delete &Line", "deleteLine");
    m_deleteLine->setEnabled(false);
    auto* deleteAll = m_deleteAll = Button("Delete &All", "deleteAll");
    auto* save = m_save = Button("&Save...", "save");
    auto* close = Button("Close", "close");

    auto* portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel("Amplifier Port:"));
    portRow->addWidget(m_port, 1);
    portRow->addWidget(m_connect);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel("Averaging:"));
    countRow->addWidget(m_count);
    countRow->addWidget(record);
    countRow->addWidget(zero);
    auto* left = new QVBoxLayout;
    left->addWidget(m_indicatorGauge);
    left->addWidget(m_laserGauge);
    left->addLayout(portRow);
    left->addLayout(countRow);
    left->addStretch();
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(m_deleteLine);
    listButtons->addWidget(deleteAll);
    listButtons->addWidget(save);
    listButtons->addStretch();
    listButtons->addWidget(close);
    auto* right = new QVBoxLayout;
    right->addWidget(m_rows, 1);
    right->addLayout(listButtons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    m_timer = new QTimer(this);
    m_timer->setObjectName("readTimer");
    m_timer->setInterval(kReadMs);
    connect(m_timer, &QTimer::timeout, this, &CDlgMetroIndVsLaser::OnTimer);
    connect(m_connect, &QPushButton::clicked, this, &CDlgMetroIndVsLaser::OnConnect);
    connect(zero, &QPushButton::clicked, this, [this] { m_recorder.Zero(); });
    connect(record, &QPushButton::clicked, this, &CDlgMetroIndVsLaser::OnRecord);
    connect(save, &QPushButton::clicked, this, &CDlgMetroIndVsLaser::OnSave);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_rows, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_deleteLine->setEnabled(!m_rows->selectedItems().isEmpty()); });
    connect(m_deleteLine, &QPushButton::clicked, this, [this] {
        // Both checks are needed: after eventFilter clears the selection, the current item is
        // still set, and it must not be deleted then.
        const int row = m_rows->indexOfTopLevelItem(m_rows->currentItem());
        if (row >= 0 && !m_rows->selectedItems().isEmpty())
            m_recorder.DeleteRow(size_t(row));
        ShowRows();
    });
    connect(deleteAll, &QPushButton::clicked, this, [this] {
        m_recorder.DeleteAll();
        ShowRows();
    });
    // At first Record is off because nothing is connected, and Delete All and Save are off until
    // there is a row.
    UpdateButtons();
}

void CDlgMetroIndVsLaser::UpdateButtons() {
    // Nothing to record from without the amplifier, nothing to delete or save without a row.
    m_record->setEnabled(m_connected);
    m_deleteAll->setEnabled(!m_recorder.Rows().empty());
    m_save->setEnabled(!m_recorder.Rows().empty());
}

void CDlgMetroIndVsLaser::OnConnect() {
    if (m_connected) {
        // When the disconnect fails, the dialog stays connected and the timer keeps reading.
        if (m_amplifier->Disconnect() == instr::kSuccess)
            ShowDisconnected();
        return;
    }
    // The untouched box still shows the "  <Select>" text, which Parse rejects because it does not
    // begin with "COM", so the operator is asked for a port.
    const CEquipmentPortText::Result parsed = CEquipmentPortText::Parse(FromQString(m_port->currentText()));
    if (!parsed.message.empty()) {
        fw::MessageBox(parsed.message, fw::MB_OK | fw::MB_ICONSTOP);
        return;
    }
    // For port 3 the interface text is "RS232:COM=3".
    if (m_amplifier->SetHWInterface(fw::Format("RS232:COM=%u", parsed.port)) != instr::kSuccess) {
        fw::MessageBox("Invaid Hardware interface specified", fw::MB_OK | fw::MB_ICONSTOP);
        return;
    }
    // The results of Connect and Initialize are not checked; IsAlive below decides.
    m_amplifier->Connect();
    m_amplifier->Initialize();
    // An amplifier that did not come up is not shown as connected.
    if (!m_amplifier->IsAlive()) {
        // The cause is read before Disconnect so that the box shows why the amplifier did not come
        // up.
        const std::string cause = m_amplifier->GetErrorCause();
        // Disconnecting after the failure lets the port be chosen again.
        m_amplifier->Disconnect();
        fw::MessageBox(
            fw::Format("The amplifier could not be connected on COM%u.\n%s", parsed.port, cause.c_str()),
            fw::MB_OK | fw::MB_ICONSTOP);
        return;
    }
    m_connected = true;
    m_connect->setText("Dis&connect");
    m_port->setEnabled(false);
    // The indicator's intensity bar is set full once, to show that the amplifier is on; the
    // laser's bar follows each reading.
    m_indicatorGauge->SetIntensity(100);
    m_timer->start();
    UpdateButtons();
}

// Puts the controls back to the unconnected state: the port can be chosen again, both gauges read
// zero, and reading stops.
void CDlgMetroIndVsLaser::ShowDisconnected() {
    m_connected = false;
    m_connect->setText("&Connect");
    m_port->setEnabled(true);
    for (CSensorCtrl* gauge : {m_indicatorGauge, m_laserGauge}) {
        gauge->SetIntensity(0);
        gauge->SetReading(0.0);
    }
    m_timer->stop();
    UpdateButtons();
}

void CDlgMetroIndVsLaser::OnTimer() {
    // The recorder reads both devices; the indicator is shown on every tick, together with a flag
    // that marks a valid reading.
    const CStrIndRecorder::Live live = m_recorder.Read();
    m_indicatorGauge->SetReading(live.indicator, live.indicatorValid);
    // Without a laser, the laser gauge keeps its last state.
    if (!live.haveLaser)
        return;
    m_laserGauge->SetIntensity(live.intensity);
    // A failed laser read shows its error text in the gauge instead of a reading.
    if (live.laserOk)
        m_laserGauge->SetReading(live.laser, live.laserValid);
    else
        m_laserGauge->SetErrorText(live.laserError);
}

void CDlgMetroIndVsLaser::OnRecord() {
    // An empty or unreadable count is passed as 0; a fraction is cut off, so 5.7 averages 5
    // readings.
    const std::optional<double> count = m_count->Value();
    // The list is only rebuilt when Record reports a new row.
    if (m_recorder.Record(count ? unsigned(*count) : 0))
        ShowRows();
}

void CDlgMetroIndVsLaser::ShowRows() {
    // The list is rebuilt in the recorder's order, so a list row's index is the recorder's index
    // that DeleteRow uses.
    m_rows->clear();
    for (const CStrIndRecorder::Row& row : m_recorder.Rows()) {
        auto* item =
            new QTreeWidgetItem({ToQString(row.time), ToQString(row.laser), ToQString(row.indicator)});
        for (int column = 0; column < 3; ++column)
            item->setTextAlignment(column, Qt::AlignCenter);
        m_rows->addTopLevelItem(item);
    }
    // Clearing the list removed any selection, so Delete Line has nothing left to delete.
    m_deleteLine->setEnabled(false);
    UpdateButtons();
}

std::string CDlgMetroIndVsLaser::ChooseSaveFile() {
    // A chooser set with SetSaveChooser replaces the file dialog.
    if (m_chooseSave)
        return m_chooseSave();
    QFileDialog dialog(this, "Save", QString(), "Generic Data Files (*.dat)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets ".dat", so "run" is saved as "run.dat".
    dialog.setDefaultSuffix("dat");
    // Cancel, or no selected file, gives an empty path, and OnSave writes nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return fw::qt::FromQPath(dialog.selectedFiles().front());
}

void CDlgMetroIndVsLaser::OnSave() {
    const std::string path = ChooseSaveFile();
    if (!path.empty())
        m_recorder.Save(path);
}

bool CDlgMetroIndVsLaser::eventFilter(QObject* watched, QEvent* event) {
    // A click below the rows leaves no row chosen, so Delete Line has nothing to delete.
    if (watched == m_rows->viewport() && event->type() == QEvent::MouseButtonPress &&
        !m_rows->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid())
        m_rows->clearSelection();
    // The event is passed on, so the list still handles the click itself.
    return QDialog::eventFilter(watched, event);
}
