/*
 * Edits one axis's data as text. Two radio groups choose the error type and the run, and five
 * columns plus the start-position fields show that selection's values. CAxisDataText converts both
 * ways: WriteAxisData fills the editors from m_axis, and ReadAxisData parses them back and reports
 * errors. A change of selection, Invert, Import and OK each read the current edits back first, so
 * a parse error keeps the dialog on the selection being edited. The first show checks the radios
 * from m_kind and m_run and fills everything.
 */
#include "runs/ui/DlgAxisData.h"

#include "app/AppData.h"
#include "document/FileChooser.h"
#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"
#include "framework/qt/QtText.h"
#include "runs/AxisDataImport.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One label per error-type id; the index doubles as the button id, and the ampersand marks the
// keyboard mnemonic.
constexpr const char* kKindTexts[] = {
    "&Linear", "&Horizontal Straightness", "&Vertical Straightness", "&Roll", "&Pitch", "&Yaw"};

// Wrapping is off so each text line stays one screen line; callers narrow the sensor column
// further.
QPlainTextEdit* ValueText(QWidget* parent, bool readOnly) {
    auto* text = new QPlainTextEdit(parent);
    text->setReadOnly(readOnly);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setMinimumWidth(110);
    return text;
}

// The editors show plain line ends; the texts of the record keep carriage return and line feed.
QString Shown(const std::string& text) {
    QString shown = fw::qt::ToQString(text);
    shown.replace("\r\n", "\n");
    return shown;
}

// The text comes back with plain line feeds; the carriage returns removed by Shown are not put
// back here.
std::string Typed(const QPlainTextEdit* edit) {
    return fw::qt::FromQString(edit->toPlainText());
}

// The import opens in the application's default file path when one is set, otherwise in the
// framework's data folder, also when appData is missing.
std::string DataFolder() {
    const CAppData* settings = fw::Context().appData;
    return settings && !settings->GetDefFilePath().empty() ? settings->GetDefFilePath()
                                                           : fw::Paths::DataFolder();
}

void Tell(const std::string& text, unsigned icon) {
    fw::MessageBox(text, fw::MB_OK | icon);
}

} // namespace

CDlgAxisData::CDlgAxisData(CFileChooser* chooser, QWidget* parent) : QDialog(parent), m_chooser(chooser) {
    setObjectName("CDlgAxisData");
    setWindowTitle("Axis Data Dialog");
    BuildControls();
}

void CDlgAxisData::BuildControls() {
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    m_label = new QLabel(this);
    left->addWidget(m_label);
    auto* kindBox = new QGroupBox("Error Type", this);
    auto* kindLayout = new QVBoxLayout(kindBox);
    m_kinds = new QButtonGroup(this);
    // With ids equal to the type index, checkedId gives m_kind directly, or -1 when no button is
    // checked.
    for (int k = 0; k < kNoOfDataTypes; ++k) {
        auto* radio = new QRadioButton(kKindTexts[k], kindBox);
        m_kinds->addButton(radio, k);
        kindLayout->addWidget(radio);
    }
    left->addWidget(kindBox);
    auto* runBox = new QGroupBox("Run", this);
    auto* runLayout = new QGridLayout(runBox);
    m_runs = new QButtonGroup(this);
    // Runs fill columns of four: run r goes to row r % 4 and column r / 4, so Run 6 (r = 5) sits
    // at row 1, column 1.
    for (int r = 0; r < kMaxNoOfRuns; ++r) {
        auto* radio = new QRadioButton(QString("Run &%1").arg(r + 1), runBox);
        m_runs->addButton(radio, r);
        runLayout->addWidget(radio, r % 4, r / 4);
    }
    left->addWidget(runBox);
    auto* startBox = new QGroupBox("Start Position [mm]", this);
    auto* startLayout = new QGridLayout(startBox);
    const char* names[] = {"X:", "Y:", "Z:"};
    for (int i = 0; i < 3; ++i) {
        startLayout->addWidget(new QLabel(names[i], startBox), i, 0);
        m_start[size_t(i)] = new QLineEdit(startBox);
        startLayout->addWidget(m_start[size_t(i)], i, 1);
    }
    left->addWidget(startBox);
    m_invert = new QPushButton("Invert Data", this);
    m_import = new QPushButton("Import Ascii Data", this);
    left->addWidget(m_invert);
    left->addWidget(m_import);
    left->addStretch(1);
    layout->addLayout(left);

    auto* values = new QGridLayout;
    m_nominal = ValueText(this, true);
    m_out = ValueText(this, false);
    m_in = ValueText(this, false);
    m_sensors = ValueText(this, true);
    m_sensors->setMinimumWidth(50);
    m_temps = ValueText(this, false);
    m_outCaption = new QLabel(this);
    m_inCaption = new QLabel(this);
    // Each caption sits in row 0 above its editor in row 1. The out and in captions change with
    // the error type in WriteAxisData.
    const std::pair<QLabel*, QPlainTextEdit*> columns[] = {{new QLabel("Nominal [mm]", this), m_nominal},
                                                           {m_outCaption, m_out},
                                                           {m_inCaption, m_in},
                                                           {new QLabel("Sensor", this), m_sensors},
                                                           {new QLabel("Temperature [°C]", this), m_temps}};
    for (int c = 0; c < 5; ++c) {
        values->addWidget(columns[c].first, 0, c);
        values->addWidget(columns[c].second, 1, c);
    }
    auto* right = new QVBoxLayout;
    right->addLayout(values, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    right->addWidget(buttons);
    layout->addLayout(right, 1);

    // Both groups go through OnRadioClicked, which saves the old selection's edits before the new
    // one is shown.
    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int) { OnRadioClicked(); });
    connect(m_runs, &QButtonGroup::idClicked, this, [this](int) { OnRadioClicked(); });
    connect(m_invert, &QPushButton::clicked, this, [this] { OnBnClickedButtonInvert(); });
    connect(m_import, &QPushButton::clicked, this, [this] { OnBnClickedButtonImport(); });
    // accepted reaches the overridden accept, which validates the edits before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgAxisData::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgAxisData::reject);
    resize(820, 560);
}

QAbstractButton* CDlgAxisData::KindRadio(int kind) const {
    return m_kinds->button(kind);
}

QAbstractButton* CDlgAxisData::RunRadio(int run) const {
    return m_runs->button(run);
}

void CDlgAxisData::setVisible(bool visible) {
    // Filling waits for the first show, so it uses the axis and selection held at that moment;
    // later shows keep the current edits.
    if (visible && !m_initialized) {
        m_initialized = true;
        // CheckRadios must come first, because WriteAxisData reads m_kind and m_run back from the
        // checked buttons.
        CheckRadios();
        WriteAxisData();
        m_label->setText(
            fw::qt::ToQString(fw::Format("%s (Id = %i)", m_axis.GetAxisName().c_str(), m_axis.GetId())));
    }
    QDialog::setVisible(visible);
}

void CDlgAxisData::CheckRadios() {
    for (QButtonGroup* group : {m_kinds, m_runs}) {
        const int wanted = group == m_kinds ? m_kind : m_run;
        // An exclusive group cannot uncheck its last button; "none" is shown with the group open.
        group->setExclusive(false);
        for (QAbstractButton* b : group->buttons())
            b->setChecked(group->id(b) == wanted);
        group->setExclusive(true);
    }
}

// Only the editable fields are gathered; the nominal and sensor columns are read-only and not
// returned.
CAxisDataText::Texts CDlgAxisData::Texts() const {
    CAxisDataText::Texts texts;
    texts.outRun = Typed(m_out);
    texts.inRun = Typed(m_in);
    texts.startX = fw::qt::FromQString(m_start[0]->text());
    texts.startY = fw::qt::FromQString(m_start[1]->text());
    texts.startZ = fw::qt::FromQString(m_start[2]->text());
    texts.temperatures = Typed(m_temps);
    return texts;
}

void CDlgAxisData::WriteAxisData() {
    m_kind = m_kinds->checkedId();
    m_run = m_runs->checkedId();
    // Runs not enabled for this axis and type are greyed out; the array holds 8 flags and the loop
    // reads the first kMaxNoOfRuns.
    const std::array<bool, 8> enabled = CAxisDataText::RunsEnabled(m_axis, m_kind);
    for (int r = 0; r < kMaxNoOfRuns; ++r)
        m_runs->button(r)->setEnabled(enabled[size_t(r)]);
    const CAxisDataText::Texts texts = CAxisDataText::Write(m_axis, m_run, m_kind);
    m_outCaption->setText(fw::qt::ToQString(CAxisDataText::ValueCaption(m_axis, m_kind, true)));
    m_inCaption->setText(fw::qt::ToQString(CAxisDataText::ValueCaption(m_axis, m_kind, false)));
    m_nominal->setPlainText(Shown(texts.nominal));
    m_out->setPlainText(Shown(texts.outRun));
    m_in->setPlainText(Shown(texts.inRun));
    // Import is offered only when there is a file chooser and the selection has nominal values.
    m_import->setEnabled(m_chooser && !texts.nominal.empty());
    m_start[0]->setText(fw::qt::ToQString(texts.startX));
    m_start[1]->setText(fw::qt::ToQString(texts.startY));
    m_start[2]->setText(fw::qt::ToQString(texts.startZ));
    m_temps->setPlainText(Shown(texts.temperatures));
    m_sensors->setPlainText(Shown(texts.sensors));
}

bool CDlgAxisData::ReadAxisData() {
    std::string error;
    // On failure, Read leaves a message in error and the user sees it as a warning.
    if (CAxisDataText::Read(m_axis, m_run, m_kind, Texts(), error))
        return true;
    Tell(error, fw::MB_ICONEXCLAMATION);
    return false;
}

void CDlgAxisData::OnRadioClicked() {
    // The edits belong to the selection shown so far; a bad one keeps that selection on screen.
    if (!ReadAxisData()) {
        CheckRadios();
        return;
    }
    // After a good read, WriteAxisData takes the newly checked ids into m_kind and m_run and
    // refills the editors.
    WriteAxisData();
}

void CDlgAxisData::accept() {
    // A parse error leaves the dialog open behind the shown message.
    if (!ReadAxisData())
        return;
    QDialog::accept();
}

void CDlgAxisData::OnBnClickedButtonInvert() {
    // Both a run and a type must be selected. The typed edits are stored first so the inversion
    // works on them, then the editors show the result.
    if (m_run < 0 || m_kind < 0 || !ReadAxisData())
        return;
    CAxisDataText::Invert(m_axis, m_run, m_kind);
    WriteAxisData();
}

void CDlgAxisData::OnBnClickedButtonImport() {
    if (!m_chooser || m_run < 0 || m_kind < 0 || !ReadAxisData())
        return;
    CFileChooser::Request request;
    request.defaultExt = "txt";
    request.filter = kImportFilter;
    request.title = kImportTitle;
    request.initialFolder = DataFolder();
    request.open = true;
    request.fileMustExist = true;
    std::string path;
    // A cancelled file dialog or an empty path ends the import without a message.
    if (!m_chooser->ChooseFile(request, path) || path.empty())
        return;

    enRollMethod method = m_axis.GetRollMethod();
    // For roll derived from straightness, the user may import directly measured roll instead; No
    // is the default button.
    if (m_kind == DT_ROLL && method == RM_FROM_STRAIGHTNESS &&
        fw::Context().prompt->Ask(CAxisDataImport::kAskRollByLevel, "",
                                  fw::MB_YESNO | fw::MB_ICONEXCLAMATION | fw::MB_DEFBUTTON2,
                                  0) == fw::IDYES) {
        // Direct roll is accepted only for a single run: the first run must be selected and the
        // second must not be enabled for this type.
        if (m_run != 0 || CAxisDataText::RunsEnabled(m_axis, m_kind)[1]) {
            Tell(CAxisDataImport::kRollNeedsSingleRun, fw::MB_ICONINFORMATION);
            return;
        }
        // The switched method is used only by this import, for IsAngle and Apply.
        method = RM_DIRECT;
    }
    // The factor starts at 1. The prompt asks for radians or microns, depending on whether this
    // type and method give an angle.
    std::string factorText = "1";
    const bool angle = CAxisDataImport::IsAngle(m_kind, method);
    if (!fw::Context().prompt->Input(angle ? CAxisDataImport::kScaleRadians : CAxisDataImport::kScaleMicrons,
                                     factorText))
        return;
    // A factor text that does not parse ends the import without a message.
    const std::optional<double> factor = CAxisDataImport::ParseFactor(factorText);
    if (!factor)
        return;

    // A file that cannot be read, or a line that is not two finite numbers, imports nothing.
    const CAxisDataImport::Points points = CAxisDataImport::ReadFile(path, *factor);
    if (points.refused()) {
        Tell(points.message, fw::MB_ICONERROR);
        return;
    }
    // Apply may set notCovered even when it succeeds; that case is reported after the import
    // notice.
    bool notCovered = false;
    std::string error;
    if (!CAxisDataImport::Apply(m_axis, m_run, m_kind, points, method, notCovered, error)) {
        Tell(error, fw::MB_ICONERROR);
        return;
    }
    // The editors are refilled before the messages, so the imported values are already on screen
    // behind them.
    WriteAxisData();
    Tell(CAxisDataImport::kImported, fw::MB_ICONINFORMATION);
    if (notCovered)
        Tell(CAxisDataImport::kNotCovered, fw::MB_ICONERROR);
}
