/*
 * Edits a CMM calibration template. Choosing a calibration model builds the axis rows in m_table,
 * which the tree shows; the fields below the tree edit the selected row, and the fields above it
 * hold data for the whole template. While a field is being filled by the code, m_loading is set.
 * That stops the textChanged path, OnAxisFieldChanged → StoreRow → table and tree, from writing a
 * half-filled row back. Initialize runs on the first setVisible, so the template, the creators,
 * the read-only flag and the take-from-CMM flag must be set before the dialog is shown. OK
 * rebuilds m_template through TemplateBuilder, checks the step count, names the file and writes it
 * as a record file.
 */
#include "docdialogs/DlgCmmCalibrationTemplate.h"

#include "app/AppData.h"
#include "cmm/CMMCtrl.h"
#include "docdialogs/DlgAdvancedParameters.h"
#include "docdialogs/DlgMeasOrder.h"
#include "docdialogs/DlgOpticalOffsets.h"
#include "docdialogs/DlgStdDeflectionPars.h"
#include "docdialogs/SpinBuddy.h"
#include "docdialogs/StepsPreview.h"
#include "docdialogs/TemplateBuilder.h"
#include "docdialogs/TemplateHelp.h"
#include "docdialogs/TemplateNaming.h"
#include "document/RecordFile.h"
#include "document/TemplateRanges.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringTable.h"
#include "framework/qt/QtText.h"
#include "resources/StringIds.h"
#include "widgets/AllColumnsTable.h"
#include "widgets/NumEdit.h"
#include "widgets/ScrollingBody.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

using fw::qt::FromQString;
using fw::qt::ToQString;
using T = CTemplateTable;
using R = CTemplateRanges;

namespace {

// Preset CMM families of the "Family:" list; any other family can be typed.
const char* const kFamilies[] = {"Altera", "Brisk",  "Cameo", "Delta", "Epsilon",
                                 "Futura", "Gemini", "Helix", "Iris"};

QString Text(const std::string& s) {
    return ToQString(s);
}

// The CMM's travel along the axis a row names; false for a name of no CMM axis.
bool TravelOf(const tagCMMLIMITS& limits, const std::string& name, double& upper, double& lower) {
    // Only these three exact names match; rows with any other name are skipped by
    // FillLimitsFromCmm and ignored by OnGetLimits.
    if (name == "X - Axis") {
        upper = limits.xPlus;
        lower = limits.xMinus;
    } else if (name == "Y - Axis") {
        upper = limits.yPlus;
        lower = limits.yMinus;
    } else if (name == "Z - Axis") {
        upper = limits.zPlus;
        lower = limits.zMinus;
    } else {
        return false;
    }
    return true;
}

// The limits a row takes from the CMM: whole millimetres inside the travel.
std::string UpperLimitText(double upper) {
    // floor keeps the upper limit inside the travel: an upper travel of 1248.8 gives "1248".
    return fw::FormatShown("%.0f", std::floor(upper));
}

std::string LowerLimitText(double lower) {
    // ceil does the same for the lower limit: a lower travel of -12.3 gives "-12", not "-13".
    return fw::FormatShown("%.0f", std::ceil(lower));
}

} // namespace

CDlgCmmCalibrationTemplate::CDlgCmmCalibrationTemplate(QWidget* parent) : QDialog(parent) {
    // The controller is looked up each time it is asked for, so a CMM that connects or disconnects
    // while the dialog is open is seen; without an equipment manager the source gives null.
    m_cmmSource = [] {
        CEquipmentMgr* equipment = fw::Context().equipment;
        return equipment ? equipment->GetCMMCtrl() : nullptr;
    };
    setWindowTitle("CMM Calibration Template");
    // The context help button turns on What's This, which shows the topic texts that SetHelp
    // attaches.
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    Build();
}

// A range is set only when ranged is true, so the three limit fields, built with ranged false,
// take any value. Each edit is as wide as "-00000.000" plus 12 pixels, so they all line up.
CNumEdit* CDlgCmmCalibrationTemplate::Edit(const char* name, double minimum, double maximum, bool decimals,
                                           bool negative, bool ranged) {
    auto* edit = new CNumEdit(this);
    if (ranged)
        edit->SetRange(minimum, maximum);
    edit->EnableFloatingPoint(decimals);
    edit->EnableNegative(negative);
    edit->setObjectName(name);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("-00000.000") + 12);
    return edit;
}

void CDlgCmmCalibrationTemplate::SetHelp(QWidget* widget, int topic) {
    // Attaches the What's This text of a help topic number to the widget.
    widget->setWhatsThis(Text(TemplateHelpText(topic)));
}

void CDlgCmmCalibrationTemplate::Build() {
    // The fields scroll on a screen too small for them; OK and Cancel below them always show.
    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(BuildTemplateSide());

    // Every column in view where the screen has the room, also before the template has an axis.
    m_tableView = new CAllColumnsTable(this);
    m_tableView->setObjectName("axisTable");
    m_tableView->setRootIsDecorated(false);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setAllColumnsShowFocus(true);
    m_tableView->header()->setStretchLastSection(false);
    m_tableView->header()->setDefaultAlignment(Qt::AlignCenter);
    // Room for about six lines of text, so a few rows show even when the window is small.
    m_tableView->setMinimumHeight(6 * m_tableView->fontMetrics().height() + 20);
    QStringList headings;
    for (const T::Heading& heading : T::Headings())
        headings << QString::fromUtf8(heading.header);
    m_tableView->setHeaderLabels(headings);
    for (int c = 0; c < T::kColumns; ++c) {
        // The narrow columns still show their whole heading.
        const int needed = m_tableView->header()->fontMetrics().size(0, headings[c]).width() + 12;
        // Each column keeps the larger of its width in the table layout and the width its heading
        // needs.
        m_tableView->setColumnWidth(c, std::max(T::Headings()[c].width, needed));
    }
    // itemClicked fires only on items, so a filter on the viewport is needed to see presses on the
    // empty area below the rows; eventFilter turns those into a deselect.
    m_tableView->viewport()->installEventFilter(this);
    SetHelp(m_tableView, 5);
    connect(m_tableView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { OnRowClicked(m_tableView->indexOfTopLevelItem(item)); });
    bodyLayout->addWidget(m_tableView, 1);
    bodyLayout->addWidget(BuildAxisSide());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new CScrollingBody(body, this), 1);

    auto* buttons = new QHBoxLayout;
    m_advanced = new QPushButton("Advanced Parameters...", this);
    m_stdDeflections = new QPushButton("Standard Deflections...", this);
    m_optical = new QPushButton("Optical Offsets...", this);
    m_measOrder = new QPushButton("1D Measurement Order...", this);
    m_ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    const std::pair<QPushButton*, const char*> named[] = {{m_advanced, "advanced"},
                                                          {m_stdDeflections, "stdDeflections"},
                                                          {m_optical, "optical"},
                                                          {m_measOrder, "measOrder"},
                                                          {m_ok, "ok"},
                                                          {cancel, "cancel"}};
    for (const auto& [button, name] : named)
        button->setObjectName(name);
    SetHelp(m_optical, 34);
    SetHelp(m_stdDeflections, 35);
    SetHelp(m_advanced, 36);
    SetHelp(m_measOrder, 37);
    buttons->addWidget(m_advanced);
    buttons->addWidget(m_stdDeflections);
    buttons->addWidget(m_optical);
    buttons->addWidget(m_measOrder);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    m_ok->setDefault(true);
    layout->addLayout(buttons);
    // The 1D measurement order needs axis rows; Initialize and OnModelChosen enable it once rows
    // exist.
    m_measOrder->setEnabled(false);

    connect(m_advanced, &QPushButton::clicked, this, &CDlgCmmCalibrationTemplate::OnAdvancedParameters);
    connect(m_stdDeflections, &QPushButton::clicked, this, &CDlgCmmCalibrationTemplate::OnStdDeflections);
    connect(m_optical, &QPushButton::clicked, this, &CDlgCmmCalibrationTemplate::OnOpticalOffsets);
    connect(m_measOrder, &QPushButton::clicked, this, &CDlgCmmCalibrationTemplate::OnMeasOrder);
    connect(m_ok, &QPushButton::clicked, this, &CDlgCmmCalibrationTemplate::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgCmmCalibrationTemplate::reject);
}

QWidget* CDlgCmmCalibrationTemplate::BuildTemplateSide() {
    auto* side = new QWidget(this);
    auto* outer = new QVBoxLayout(side);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    outer->addLayout(row);
    outer->addLayout(second);

    // Model, steps preview and temperature compensation.
    auto* left = new QVBoxLayout;
    auto* modelLabel = new QLabel("Calibration Model:", side);
    m_model = new QComboBox(side);
    m_model->setObjectName("model");
    for (const std::string& name : T::ModelNames())
        m_model->addItem(Text(name));
    // No model is preselected, so the combo shows the stored model only after ShowModel.
    m_model->setCurrentIndex(-1);
    SetHelp(m_model, 4);
    // activated fires only on a user's choice, so setting the index from the code in ShowModel
    // does not rebuild the rows; TakeFromCmm calls OnModelChosen directly.
    connect(m_model, &QComboBox::activated, this, &CDlgCmmCalibrationTemplate::OnModelChosen);
    left->addWidget(modelLabel);
    left->addWidget(m_model);
    m_preview = new QLabel(side);
    m_preview->setObjectName("preview");
    m_preview->setMinimumHeight(2 * m_preview->fontMetrics().lineSpacing() + 4);
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Wide enough for a sample of the longest preview line, so a real preview does not wrap.
    m_preview->setMinimumWidth(m_preview->fontMetrics().horizontalAdvance(
                                   "Max. measured length: 1248.800 mm -> 26.5702 mm corrected increment "
                                   "length (47 steps)") +
                               8);
    SetHelp(m_preview, 42);
    left->addWidget(m_preview);
    auto* temp = new QGroupBox("TempComp", side);
    auto* tempLayout = new QHBoxLayout(temp);
    m_tempGroup = new QButtonGroup(this);
    // The button ids are 0, 1 and 2, so checkedId gives the temperature model number that
    // ReadFields and m_table.Build use, and -1 while none is checked.
    const char* radios[] = {"&Non", "&Linear", "&Parametric"};
    const char* radioNames[] = {"tempNon", "tempLinear", "tempParametric"};
    for (int i = 0; i < 3; ++i) {
        m_tempRadio[i] = new QRadioButton(radios[i], temp);
        m_tempRadio[i]->setObjectName(radioNames[i]);
        SetHelp(m_tempRadio[i], 26);
        m_tempGroup->addButton(m_tempRadio[i], i);
        tempLayout->addWidget(m_tempRadio[i]);
    }
    m_tempEnable = new QCheckBox("Enable", temp);
    m_tempEnable->setObjectName("tempEnable");
    // Enable applies only to Linear (id 1); OnTempModelChanged and ShowTemplateFields switch it on
    // for that model only.
    m_tempEnable->setEnabled(false);
    SetHelp(m_tempEnable, 43);
    tempLayout->addWidget(m_tempEnable);
    connect(m_tempGroup, &QButtonGroup::idClicked, this, [this] { OnTempModelChanged(); });
    left->addWidget(temp);
    left->addStretch();
    row->addLayout(left);

    // General data.
    auto* general = new QGroupBox("General", side);
    auto* form = new QFormLayout(general);
    m_family = new QComboBox(general);
    m_family->setObjectName("family");
    m_family->setEditable(true);
    m_family->setInsertPolicy(QComboBox::NoInsert);
    // With NoInsert as well, a typed family is neither added to the list nor completed to a
    // preset.
    m_family->setCompleter(nullptr); // a typed family stays as typed
    for (const char* family : kFamilies)
        m_family->addItem(family);
    // The presets are shown in alphabetical order whatever their order in kFamilies.
    m_family->model()->sort(0);
    m_family->setCurrentIndex(-1);
    m_configuration = new QLineEdit(general);
    m_configuration->setObjectName("configuration");
    m_creator = new QComboBox(general);
    m_creator->setObjectName("creator");
    m_creator->setEditable(true);
    m_creator->setInsertPolicy(QComboBox::NoInsert);
    m_creator->setCompleter(nullptr);
    m_comments = new QPlainTextEdit(general);
    m_comments->setObjectName("comments");
    m_comments->setMaximumHeight(3 * m_comments->fontMetrics().lineSpacing() + 12);
    m_description = new QPlainTextEdit(general);
    m_description->setObjectName("description");
    m_description->setReadOnly(true);
    m_description->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A tab stop the width of "Configu" lines up the tab-separated values of the description.
    m_description->setTabStopDistance(m_description->fontMetrics().horizontalAdvance("Configu"));
    m_description->setMinimumHeight(5 * m_description->fontMetrics().lineSpacing() + 12);
    SetHelp(m_family, 22);
    SetHelp(m_configuration, 23);
    SetHelp(m_creator, 24);
    SetHelp(m_comments, 25);
    SetHelp(m_description, 21);
    form->addRow("Family:", m_family);
    form->addRow("Configuration:", m_configuration);
    form->addRow("Creator:", m_creator);
    form->addRow("Comments:", m_comments);
    form->addRow("Description:", m_description);
    // Only family, configuration and creator refresh the description; the comments box has no
    // connection, so typing comments leaves the description unchanged.
    connect(m_family, &QComboBox::currentTextChanged, this, [this] { UpdateDescription(); });
    connect(m_configuration, &QLineEdit::textChanged, this, [this] { UpdateDescription(); });
    connect(m_creator, &QComboBox::currentTextChanged, this, [this] { UpdateDescription(); });
    row->addWidget(general, 1);

    // CMM constants, high-speed data collection and 6-D alignment.
    auto* constants = new QGroupBox("CMM Constants", side);
    auto* constantsForm = new QFormLayout(constants);
    // The constants show decimals ("%.2f", the CMM's values cut to three places), so they take them.
    m_vmax = Edit("vmax", R::kVmax.low, R::kVmax.high, true, false, true);
    m_maxAccel = Edit("maxAccel", R::kMaxAccel.low, R::kMaxAccel.high, true, false, true);
    m_getConstants = new QPushButton("Get Constants from CMM", constants);
    m_getConstants->setObjectName("getConstants");
    m_getConstants->setEnabled(false);
    SetHelp(m_vmax, 31);
    SetHelp(m_maxAccel, 32);
    SetHelp(m_getConstants, 33);
    constantsForm->addRow("VMAX [mm/s]:", m_vmax);
    constantsForm->addRow("MAX_ACCL [mm/s\u00B2]:", m_maxAccel);
    constantsForm->addRow(m_getConstants);
    connect(m_getConstants, &QPushButton::clicked, this, &CDlgCmmCalibrationTemplate::OnGetConstants);
    second->addWidget(constants);

    auto* speed = new QGroupBox("High Speed Data Collection", side);
    auto* speedGrid = new QGridLayout(speed);
    m_dwell = Edit("dwellTime", R::kDwellTime.low, R::kDwellTime.high, false, false, true);
    m_duration = Edit("duration", R::kDuration.low, R::kDuration.high, false, false, true);
    m_frequency = Edit("frequency", R::kFrequency.low, R::kFrequency.high, false, false, true);
    m_filter = Edit("filter", R::kFilter.low, R::kFilter.high, false, false, true);
    SetHelp(m_dwell, 27);
    SetHelp(m_duration, 28);
    SetHelp(m_frequency, 29);
    SetHelp(m_filter, 30);
    const std::pair<const char*, CNumEdit*> speeds[] = {{"Dwell Time [ms]:", m_dwell},
                                                        {"Duration [ms]:", m_duration},
                                                        {"Frequency [Hz]:", m_frequency},
                                                        {"Filter [1]:", m_filter}};
    for (int i = 0; i < 4; ++i) {
        // Two rows of pairs: Dwell Time at row 0 and Duration at row 1 in label column 0, then
        // Frequency and Filter at rows 0 and 1 in label column 2; each edit sits in the column
        // after its label.
        speedGrid->addWidget(new QLabel(speeds[i].first, speed), i % 2, 2 * (i / 2));
        speedGrid->addWidget(speeds[i].second, i % 2, 2 * (i / 2) + 1);
    }
    second->addWidget(speed);

    auto* align = new QGroupBox("6-D Alignment", side);
    auto* alignGrid = new QGridLayout(align);
    int alignIndex = 0;
    // Each spin takes its field's range.
    const struct {
        CNumEdit** edit;
        const char* name;
        const char* label;
        CTemplateRanges::Range range;
        int topic;
    } aligns[] = {
        {&m_alignVel, "alignVel", "Velocity [%]:", R::kAlignVelocity, 38},
        {&m_alignAccel, "alignAccel", "Acceleration [%]:", R::kAlignAcceleration, 39},
        {&m_alignTolTrans, "alignTolTrans", "Alignment Tolerance [\u00B5m]:", R::kAlignTolerance, 40},
        {&m_alignTolAng, "alignTolAng", "+/- [\u00B5m/m]:", R::kAlignTolerancePerLength, 40}};
    for (const auto& a : aligns) {
        // The bounds are cut to whole numbers for both the edit and its spin buddy, so the two
        // accept the same values.
        const int minimum = int(a.range.low), maximum = int(a.range.high);
        *a.edit = Edit(a.name, minimum, maximum, false, false, true);
        SetHelp(*a.edit, a.topic);
        auto* box = new QHBoxLayout;
        box->setSpacing(1);
        box->addWidget(*a.edit);
        auto* spin = new CSpinBuddy(*a.edit, minimum, maximum, align);
        m_templateSpins.push_back(spin);
        box->addWidget(spin);
        box->addStretch();
        // The same two-row layout as the speed grid: Velocity and Acceleration in the first pair
        // of columns, the two tolerances in the second.
        alignGrid->addWidget(new QLabel(a.label, align), alignIndex % 2, 2 * (alignIndex / 2));
        alignGrid->addLayout(box, alignIndex % 2, 2 * (alignIndex / 2) + 1);
        ++alignIndex;
    }
    second->addWidget(align);
    return side;
}

QWidget* CDlgCmmCalibrationTemplate::BuildAxisSide() {
    auto* group = new QGroupBox("Axis Properties", this);
    auto* grid = new QGridLayout(group);
    m_axisName = new QLabel(group);
    m_axisName->setObjectName("axisName");
    QFont bold = m_axisName->font();
    bold.setBold(true);
    m_axisName->setFont(bold);
    grid->addWidget(m_axisName, 0, 0, 1, 2);

    const struct {
        int column;
        const char* name;
        const char* label;
        double minimum, maximum;
        bool decimals, negative, ranged;
        // Each entry gives an axis field's table column, its edit limits, its optional spin range,
        // its help topic and its grid cell, in pairs of label and edit columns.
        int spinMin, spinMax; // no spin when spinMax < spinMin
        int topic;
        int gridRow, gridCol;
    } fields[] = {
        {T::kIncrement, "increment", "Nominal Increment [mm]:", R::kIncrement.low, R::kIncrement.high, true,
         true, true, 0, -1, 1, 1, 0},
        {T::kSensorOffset, "sensorOffset", "Initial Sensor Offset [mm]:", R::kSensorOffset.low,
         R::kSensorOffset.high, false, false, true, 0, -1, 2, 2, 0},
        {T::kStartOffset, "startOffset", "Start Offset [mm]:", R::kStartOffset.low, R::kStartOffset.high,
         false, false, true, 0, -1, 3, 3, 0},
        {T::kStopOffset, "stopOffset", "Stop Offset [mm]:", R::kStopOffset.low, R::kStopOffset.high, false,
         false, true, 0, -1, 7, 4, 0},
        {T::kHysteresis, "hysteresis", "Hysteresis Move [mm]:", R::kHysteresis.low, R::kHysteresis.high,
         false, false, true, 0, -1, 8, 5, 0},
        // The editor takes keystrokes from 0; the template is refused below 0.001 when it is built.
        {T::kExpCoeff, "expCoeff", "Scale Exp. Coeff [ppm/\u00B0C]:", 0, R::kExpCoeff.high, true, false, true,
         0, -1, 9, 1, 1},
        {T::kLinWindow, "linStability", "Linear Stability [\u00B5m]:", R::kLinearStability.low,
         R::kLinearStability.high, true, false, true, 0, -1, 16, 3, 1},
        {T::kAngWindow, "angStability", "Angular Stability [\u00B5rad]:", R::kAngularStability.low,
         R::kAngularStability.high, true, false, true, 0, -1, 17, 4, 1},
        {T::kRuns, "runs", "Req. No. of Runs:", R::kRuns.low, R::kRuns.high, false, false, true,
         int(R::kRuns.low), int(R::kRuns.high), 10, 1, 2},
        {T::kSamples, "samples", "Samples per Step:", R::kSamples.low, R::kSamples.high, false, false, true,
         int(R::kSamples.low), int(R::kSamples.high), 11, 2, 2},
        {T::kPreAvg, "preAvg", "Pre-Averaging:", R::kPreAveraging.low, R::kPreAveraging.high, false, false,
         true, int(R::kPreAveraging.low), int(R::kPreAveraging.high), 12, 3, 2},
        {T::kVelocity, "velocity", "Velocity [%]:", R::kVelocity.low, R::kVelocity.high, false, false, true,
         int(R::kVelocity.low), int(R::kVelocity.high), 18, 4, 2},
        {T::kAccel, "acceleration", "Acceleration [%]:", R::kAcceleration.low, R::kAcceleration.high, false,
         false, true, int(R::kAcceleration.low), int(R::kAcceleration.high), 19, 5, 2},
        {T::kW0, "w0", "W0:", R::kWeight0.low, R::kWeight0.high, false, false, true, 0, -1, 13, 1, 3},
        {T::kW1, "w1", "W1:", R::kWeight.low, R::kWeight.high, false, false, true, 0, -1, 13, 2, 3},
        {T::kW2, "w2", "W2:", R::kWeight.low, R::kWeight.high, false, false, true, 0, -1, 13, 3, 3},
        // The limits and the tolerance are shown with decimals ("%3.3f", "%3.2f"), so they take them.
        {T::kPosLimit, "positive", "Positive:", 0, 0, true, false, false, 0, -1, 14, 1, 4},
        {T::kNegLimit, "negative", "Negative:", 0, 0, true, true, false, 0, -1, 14, 2, 4},
        {T::kTolerance, "tolerance", "Tolerance +/- :", 0, 0, true, false, false, 0, -1, 14, 3, 4},
    };
    // Each field records its table column, edit and spin in m_axisFields. LoadRow, StoreRow and
    // the enable methods all walk that list, and the column captured here tells OnAxisFieldChanged
    // which field changed.
    for (const auto& f : fields) {
        CNumEdit* edit = Edit(f.name, f.minimum, f.maximum, f.decimals, f.negative, f.ranged);
        SetHelp(edit, f.topic);
        CSpinBuddy* spin = nullptr;
        auto* box = new QHBoxLayout;
        box->setSpacing(1);
        box->addWidget(edit);
        // Entries with 0 and -1 get no spin buddy; the runs, samples, pre-averaging, velocity and
        // acceleration entries get one bounded by their range.
        if (f.spinMax >= f.spinMin) {
            spin = new CSpinBuddy(edit, f.spinMin, f.spinMax, group);
            spin->setObjectName(QString(f.name) + "Spin");
            box->addWidget(spin);
        }
        box->addStretch();
        auto* label = new QLabel(f.label, group);
        label->setBuddy(edit);
        grid->addWidget(label, f.gridRow, 2 * f.gridCol);
        grid->addLayout(box, f.gridRow, 2 * f.gridCol + 1);
        // The spin pointer stays null for fields without a buddy, which EnableAxisFields checks
        // before using it.
        m_axisFields.push_back({f.column, edit, spin});
        const int column = f.column;
        connect(edit, &QLineEdit::textChanged, this, [this, column] { OnAxisFieldChanged(column); });
    }
    auto* rollLabel = new QLabel("Roll Method:", group);
    m_roll = new QComboBox(group);
    m_roll->setObjectName("roll");
    m_roll->addItems({"Levels", "Auxiliary"});
    // No roll method starts selected; LoadRow picks the stored text, and a text that is neither
    // entry leaves it blank.
    m_roll->setCurrentIndex(-1);
    SetHelp(m_roll, 20);
    grid->addWidget(rollLabel, 2, 2);
    grid->addWidget(m_roll, 2, 3);
    // activated here and clicked on the smoothing box fire only on user actions, so the values
    // that LoadRow sets do not store back.
    connect(m_roll, &QComboBox::activated, this, [this] { OnAxisFieldChanged(T::kRoll); });

    m_smooth = new QCheckBox("Use Data Smoothing", group);
    m_smooth->setObjectName("smooth");
    SetHelp(m_smooth, 13);
    grid->addWidget(m_smooth, 0, 6, 1, 2);
    connect(m_smooth, &QCheckBox::clicked, this, [this] { OnAxisFieldChanged(T::kSmooth); });

    m_getLimits = new QPushButton("Get Limits from CMM", group);
    m_getLimits->setObjectName("getLimits");
    SetHelp(m_getLimits, 15);
    grid->addWidget(m_getLimits, 4, 8, 1, 2);
    grid->addWidget(new QLabel("Limits [mm]", group), 0, 8, 1, 2);
    connect(m_getLimits, &QPushButton::clicked, this, &CDlgCmmCalibrationTemplate::OnGetLimits);

    auto* moves = new QVBoxLayout;
    m_up = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString(), group);
    m_down = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), group);
    m_up->setObjectName("up");
    m_down->setObjectName("down");
    m_up->setToolTip("Move the axis up");
    m_down->setToolTip("Move the axis down");
    SetHelp(m_up, 6);
    SetHelp(m_down, 6);
    moves->addWidget(m_up);
    moves->addWidget(m_down);
    moves->addStretch();
    // The move buttons span all six grid rows in column 10, to the right of the limits.
    grid->addLayout(moves, 0, 10, 6, 1);
    connect(m_up, &QPushButton::clicked, this, &CDlgCmmCalibrationTemplate::OnMoveUp);
    connect(m_down, &QPushButton::clicked, this, &CDlgCmmCalibrationTemplate::OnMoveDown);

    m_incrementCorrection = new QCheckBox("Use Increment Correction", group);
    m_incrementCorrection->setObjectName("incrementCorrection");
    // Checked until Initialize sets it from what m_table.Load returns.
    m_incrementCorrection->setChecked(true);
    SetHelp(m_incrementCorrection, 42);
    grid->addWidget(m_incrementCorrection, 5, 2, 1, 2);
    // This box changes only the preview; its state reaches the template through ReadFields when
    // the template is rebuilt.
    connect(m_incrementCorrection, &QCheckBox::clicked, this, [this] { UpdatePreview(); });

    // Every axis control starts disabled until a row is selected.
    EnableAxisFields(false);
    m_getLimits->setEnabled(false);
    m_up->setEnabled(false);
    m_down->setEnabled(false);
    return group;
}

// --- Opening ---

void CDlgCmmCalibrationTemplate::setVisible(bool visible) {
    // Initialize runs on the first show only, so whatever the caller sets before showing is in
    // place, and a later hide and show does not reload.
    if (visible && !m_initialized) {
        m_initialized = true;
        Initialize();
        // Every column and field in view where the screen has the room; the program makes a window
        // larger than its screen smaller as it shows it.
        resize(sizeHint());
    }
    QDialog::setVisible(visible);
}

void CDlgCmmCalibrationTemplate::Initialize() {
    // Set while loading, so the changes made while filling do not run UpdateDescription or
    // StoreRow.
    m_loading = true;
    // A read-only template cannot be saved; accept also returns at once for it.
    m_ok->setEnabled(!m_readOnly);
    for (const std::string& creator : m_creators)
        m_creator->addItem(Text(creator));
    m_creator->model()->sort(0);
    // The known creators are offered sorted, with none selected, so the creator text comes only
    // from the template.
    m_creator->setCurrentIndex(-1);

    // The value m_table.Load returns sets the Increment Correction box, and the rows it loads are
    // then shown.
    m_incrementCorrection->setChecked(m_table.Load(m_template));
    FillTable();
    // A template with rows opens as an existing one; one without rows opens as a new template.
    if (m_table.Count() > 0) {
        CTemplateFields fields;
        fields.Load(m_template);
        ShowTemplateFields(fields);
        ShowModel();
        const int model = m_template.GetVolCompModel();
        // Models 0, 3 and 7 disable Standard Deflections and model 1 enables it; any other model
        // leaves the button as Build left it, enabled.
        if (model == 0 || model == 3 || model == 7)
            m_stdDeflections->setEnabled(false);
        else if (model == 1)
            m_stdDeflections->setEnabled(true);
        m_measOrder->setEnabled(true);
        // Cleared before row 0 is selected; LoadRow sets and clears it again around its own
        // filling.
        m_loading = false;
        m_selected = 0;
        m_tableView->setCurrentItem(m_tableView->topLevelItem(0));
        EnableAxisFields(true);
        LoadRow(0);
        UpdateMoveButtons();
        UpdateCmmButtons();
        // The stored description (with the day it was made) stays until something changes it.
        m_description->setPlainText(Text(m_template.GetDescription()));
        UpdateTitle();
        return;
    }
    // A new template may name who it is by and for: the family of the CMM it is made for.
    m_family->setEditText(Text(m_template.GetFamily()));
    m_configuration->setText(Text(m_template.GetConfiguration()));
    m_creator->setEditText(Text(m_template.GetCreator()));
    m_comments->setPlainText(Text(m_template.GetComments()));
    // Cleared first, because UpdateDescription returns at once while loading.
    m_loading = false;
    UpdateDescription();
    // A new template made from the connected CMM gets its temperature model, axis rows, limits and
    // constants from it.
    if (m_fromCmm)
        TakeFromCmm();
}

void CDlgCmmCalibrationTemplate::TakeFromCmm() {
    CCMMCtrl* cmm = ConnectedCmm();
    if (!cmm)
        return;
    enTempCompType tempComp = TEMPCOMP_NONE;
    // Only types 0 to 2 select a radio, by the same ids as the button group; any other result
    // keeps the current choice.
    if (cmm->GetTempComp(tempComp) == CMM_READY && tempComp >= 0 && tempComp <= 2) {
        m_tempRadio[size_t(tempComp)]->setChecked(true);
        OnTempModelChanged();
    }
    // The rows the travel goes into come with a model.
    OnModelChosen(0);
    OnGetConstants();
}

void CDlgCmmCalibrationTemplate::FillLimitsFromCmm() {
    CCMMCtrl* cmm = ConnectedCmm();
    tagCMMLIMITS limits;
    // Limits of type 0 are read; without a connected CMM, or when the read fails, nothing changes.
    if (!cmm || cmm->GetLimits(limits, enLimitsType(0)) != CMM_READY)
        return;
    for (T::Row& row : m_table.Rows()) {
        double upper = 0.0, lower = 0.0;
        if (!TravelOf(limits, row[T::kName], upper, lower))
            continue;
        row[T::kPosLimit] = UpperLimitText(upper);
        row[T::kNegLimit] = LowerLimitText(lower);
    }
    FillTable();
    // The edits are refilled from the selected row so they show the new limits; LoadRow ignores an
    // index of -1.
    LoadRow(m_selected);
    UpdateDescription();
}

// Rebuilds every tree item from m_table and reselects m_selected if that row exists; an
// out-of-range m_selected is left as it is.
void CDlgCmmCalibrationTemplate::FillTable() {
    m_tableView->clear();
    for (const T::Row& row : m_table.Rows()) {
        auto* item = new QTreeWidgetItem(m_tableView);
        for (int c = 0; c < T::kColumns; ++c) {
            item->setText(c, Text(row[c]));
            item->setTextAlignment(c, Qt::AlignCenter);
        }
    }
    if (m_selected >= 0 && m_selected < m_tableView->topLevelItemCount())
        m_tableView->setCurrentItem(m_tableView->topLevelItem(m_selected));
    // Every column at least as wide as its texts.
    for (int c = 0; c < T::kColumns; ++c) {
        const int width = m_tableView->columnWidth(c);
        m_tableView->resizeColumnToContents(c);
        // Widths only grow: after resizing to its contents, a column keeps its earlier width if
        // that was larger.
        m_tableView->setColumnWidth(c, std::max(width, m_tableView->columnWidth(c)));
    }
    m_tableView->updateGeometry();
}

void CDlgCmmCalibrationTemplate::ShowTemplateFields(const CTemplateFields& fields) {
    // Restores the caller's m_loading rather than clearing it, so a call from Initialize leaves
    // loading mode still on.
    const bool loading = m_loading;
    m_loading = true;
    // A model outside 0 to 2 leaves the radios as they were.
    if (fields.tempModel >= 0 && fields.tempModel <= 2)
        m_tempRadio[fields.tempModel]->setChecked(true);
    m_tempEnable->setEnabled(fields.tempModel == 1);
    m_tempEnable->setChecked(fields.tempModel == 1 && fields.tempEnabled);
    m_family->setEditText(Text(fields.family));
    m_configuration->setText(Text(fields.configuration));
    m_creator->setEditText(Text(fields.creator));
    m_comments->setPlainText(Text(fields.comments));
    const std::pair<CNumEdit*, const std::string*> texts[] = {{m_vmax, &fields.vmax},
                                                              {m_maxAccel, &fields.maxAccel},
                                                              {m_dwell, &fields.dwellTime},
                                                              {m_duration, &fields.duration},
                                                              {m_frequency, &fields.frequency},
                                                              {m_filter, &fields.filter},
                                                              {m_alignVel, &fields.alignVel},
                                                              {m_alignAccel, &fields.alignAccel},
                                                              {m_alignTolTrans, &fields.alignTolTrans},
                                                              {m_alignTolAng, &fields.alignTolAng}};
    for (const auto& [edit, text] : texts)
        edit->setText(Text(*text));
    m_loading = loading;
}

CTemplateFields CDlgCmmCalibrationTemplate::ReadFields() const {
    CTemplateFields fields;
    // The model comes from the template, set by the last build or load, and not from the combo,
    // which may show a choice that was refused.
    fields.model = m_template.GetVolCompModel();
    // -1 when no temperature radio is checked.
    fields.tempModel = m_tempGroup->checkedId();
    fields.tempEnabled = m_tempEnable->isChecked();
    fields.incrementCorrection = m_incrementCorrection->isChecked();
    fields.family = FromQString(m_family->currentText());
    fields.configuration = FromQString(m_configuration->text());
    fields.creator = FromQString(m_creator->currentText());
    fields.comments = FromQString(m_comments->toPlainText());
    fields.vmax = FromQString(m_vmax->text());
    fields.maxAccel = FromQString(m_maxAccel->text());
    fields.dwellTime = FromQString(m_dwell->text());
    fields.duration = FromQString(m_duration->text());
    fields.frequency = FromQString(m_frequency->text());
    fields.filter = FromQString(m_filter->text());
    fields.alignVel = FromQString(m_alignVel->text());
    fields.alignAccel = FromQString(m_alignAccel->text());
    fields.alignTolTrans = FromQString(m_alignTolTrans->text());
    fields.alignTolAng = FromQString(m_alignTolAng->text());
    return fields;
}

// Puts the combo back on the template's model. After a refused or cancelled choice, activated has
// already moved the combo to the new entry, so this shows the old model again; an out-of-range
// model shows blank.
void CDlgCmmCalibrationTemplate::ShowModel() {
    const int model = m_template.GetVolCompModel();
    m_model->setCurrentIndex(model >= 0 && model < m_model->count() ? model : -1);
}

// --- Rows ---

void CDlgCmmCalibrationTemplate::LoadRow(int row) {
    // An index of -1 or past the end is ignored, so callers may pass m_selected without checking
    // it.
    if (row < 0 || row >= m_table.Count())
        return;
    const T::Row& cells = m_table.Rows()[row];
    // Set so that each setText below, which fires textChanged, does not store the half-filled row
    // back into the table.
    m_loading = true;
    m_axisName->setText(Text(cells[T::kName]));
    for (const AxisField& field : m_axisFields) {
        // The weights are stored as "%4.0f"; the field takes the number without its padding.
        field.edit->setText(Text(cells[field.column]).trimmed());
    }
    // findText gives -1 for a text that is neither Levels nor Auxiliary, and that leaves the combo
    // blank.
    m_roll->setCurrentIndex(m_roll->findText(Text(cells[T::kRoll])));
    // Only the exact text "Yes" turns smoothing on.
    const bool smoothing = cells[T::kSmooth] == "Yes";
    m_smooth->setChecked(smoothing);
    // Cleared before EnableWeights and UpdatePreview, which both act on the row just loaded.
    m_loading = false;
    EnableWeights(smoothing);
    UpdatePreview();
}

void CDlgCmmCalibrationTemplate::StoreRow() {
    // Nothing is stored while fields are being filled by the code or when no valid row is
    // selected.
    if (m_loading || m_selected < 0 || m_selected >= m_table.Count())
        return;
    T::Row& cells = m_table.Rows()[m_selected];
    for (const AxisField& field : m_axisFields)
        if (field.column < T::kSmooth || field.column > T::kW2)
            cells[field.column] = FromQString(field.edit->text());
    cells[T::kRoll] = FromQString(m_roll->currentText());
    if (m_smooth->isChecked()) {
        cells[T::kSmooth] = "Yes";
        // W0 is stored as "100" either way; with smoothing, W1 and W2 take the typed values, and
        // without it they are stored as "0", so a row without smoothing reads 100, 0, 0.
        cells[T::kW0] = "100";
        for (const AxisField& field : m_axisFields)
            if (field.column == T::kW1 || field.column == T::kW2)
                cells[field.column] = FromQString(field.edit->text());
    } else {
        cells[T::kSmooth] = "No";
        cells[T::kW0] = "100";
        cells[T::kW1] = "0";
        cells[T::kW2] = "0";
    }
    EnableWeights(m_smooth->isChecked());
    // Only the selected tree row's text is updated, in place, so the selection and scroll position
    // stay.
    if (QTreeWidgetItem* item = m_tableView->topLevelItem(m_selected))
        for (int c = 0; c < T::kColumns; ++c)
            item->setText(c, Text(cells[c]));
}

void CDlgCmmCalibrationTemplate::OnAxisFieldChanged(int column) {
    // Changes made by the code are ignored; a user edit is stored, and the description and preview
    // are refreshed.
    if (m_loading)
        return;
    StoreRow();
    UpdateDescription();
    UpdatePreview();
}

void CDlgCmmCalibrationTemplate::EnableAxisFields(bool enable) {
    for (const AxisField& field : m_axisFields) {
        const bool weight = field.column == T::kW0 || field.column == T::kW1 || field.column == T::kW2;
        // Weight fields are only ever disabled here, never enabled; EnableWeights enables W1 and
        // W2 when a row is open and smoothing is on.
        if (!weight || !enable) {
            field.edit->setEnabled(enable);
            if (field.spin)
                field.spin->setEnabled(enable);
        }
    }
    m_roll->setEnabled(enable);
    m_smooth->setEnabled(enable);
    m_incrementCorrection->setEnabled(enable);
}

void CDlgCmmCalibrationTemplate::EnableWeights(bool smoothing) {
    const bool rowOpen = m_selected >= 0;
    for (const AxisField& field : m_axisFields) {
        // W0 stays disabled because StoreRow always writes 100 into it.
        if (field.column == T::kW0)
            field.edit->setEnabled(false);
        else if (field.column == T::kW1 || field.column == T::kW2)
            field.edit->setEnabled(rowOpen && smoothing);
    }
}

void CDlgCmmCalibrationTemplate::OnRowClicked(int row) {
    if (row < 0 || row >= m_table.Count()) {
        // A row index that is not in the table counts as a click outside the rows.
        OnClickOutsideRows();
        return;
    }
    EnableAxisFields(true);
    UpdateCmmButtons();
    // The fields still show the old row, so they are stored into the old index before m_selected
    // moves; the other order would copy the old row's values over the clicked one.
    StoreRow();
    m_selected = row;
    LoadRow(row);
    UpdateMoveButtons();
    for (const AxisField& field : m_axisFields)
        if (field.column == T::kIncrement)
            field.edit->setFocus();
}

void CDlgCmmCalibrationTemplate::OnClickOutsideRows() {
    // The open row is stored before the selection is dropped, so its last edits are not lost.
    StoreRow();
    m_selected = -1;
    m_tableView->clearSelection();
    m_tableView->setCurrentItem(nullptr);
    EnableAxisFields(false);
    EnableWeights(false);
    m_up->setEnabled(false);
    m_down->setEnabled(false);
    m_getLimits->setEnabled(false);
    m_getConstants->setEnabled(false);
    m_preview->clear();
}

bool CDlgCmmCalibrationTemplate::eventFilter(QObject* watched, QEvent* event) {
    // A press on the viewport where no item lies deselects and is consumed, so the tree does not
    // handle it as well.
    if (watched == m_tableView->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_tableView->itemAt(mouse->position().toPoint())) {
            OnClickOutsideRows();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgCmmCalibrationTemplate::UpdateMoveButtons() {
    // Up is enabled from the second row on, Down up to the row before the last: with 3 rows and
    // row 2 selected, only Up is enabled.
    m_up->setEnabled(m_selected > 0);
    m_down->setEnabled(m_selected >= 0 && m_selected < m_table.Count() - 1);
}

CCMMCtrl* CDlgCmmCalibrationTemplate::ConnectedCmm() const {
    CCMMCtrl* cmm = m_cmmSource ? m_cmmSource() : nullptr;
    // Null when there is no source, no controller, or the controller reports that it is not
    // connected.
    return cmm && cmm->IsConnected() != 0 ? cmm : nullptr;
}

// The connection is checked again on each row click, so the CMM buttons follow a CMM that connects
// later.
void CDlgCmmCalibrationTemplate::UpdateCmmButtons() {
    const bool connected = ConnectedCmm() != nullptr;
    m_getLimits->setEnabled(connected);
    m_getConstants->setEnabled(connected);
}

void CDlgCmmCalibrationTemplate::OnMoveUp() {
    // MoveUp decides whether the row can move, for example not from the top, and returns false if
    // not; then nothing changes.
    if (!m_table.MoveUp(m_selected, m_template))
        return;
    // The selection follows the moved row, and FillTable reselects it at its new index.
    --m_selected;
    FillTable();
    // The edits still show the moved row, so storing them writes them into its new index.
    StoreRow();
    UpdateMoveButtons();
    UpdateDescription();
}

void CDlgCmmCalibrationTemplate::OnMoveDown() {
    if (!m_table.MoveDown(m_selected, m_template))
        return;
    ++m_selected;
    FillTable();
    StoreRow();
    UpdateMoveButtons();
    UpdateDescription();
}

// --- Model and template fields ---

void CDlgCmmCalibrationTemplate::OnModelChosen(int position) {
    // A model without a build is refused before anything is deleted, so the axes and rows
    // always agree.
    if (!T::CanBuild(position)) {
        // The combo already shows the refused model, so ShowModel puts the template's model back.
        fw::MessageBox("This Compensation Method is not implemented in Orvane!", fw::MB_ICONINFORMATION);
        ShowModel();
        return;
    }
    // Rebuilding replaces every row, so a template that has rows asks first; any answer but Yes
    // keeps the old model and rows.
    if (m_table.Count() > 0 &&
        fw::MessageBox(
            "Selecting a new calibration model causes\nall current axis data to be deleted. Do\nyou want "
            "to continue?",
            fw::MB_YESNO | fw::MB_ICONQUESTION) != fw::IDYES) {
        ShowModel();
        return;
    }
    // The rows are built for the chosen model and the temperature model checked now.
    m_table.Build(position, m_tempGroup->checkedId(), m_template);
    // Standard Deflections is offered for models 1, 2 and 3 only.
    m_stdDeflections->setEnabled(position == 1 || position == 2 || position == 3);
    m_measOrder->setEnabled(true);
    // The current template fields are read, the model's defaults are applied and the result is
    // shown, all with m_loading restored afterwards.
    CTemplateFields fields = ReadFields();
    fields.SetModelDefaults();
    ShowTemplateFields(fields);
    ShowModel();
    // The fields show row 0, so row 0 is the one they store into.
    m_selected = 0;
    FillTable();
    EnableAxisFields(true);
    LoadRow(0);
    UpdateMoveButtons();
    UpdateCmmButtons();
    UpdateDescription();
    // Limits are taken from the CMM only for a template made from it.
    if (m_fromCmm)
        FillLimitsFromCmm();
}

void CDlgCmmCalibrationTemplate::OnTempModelChanged() {
    // Any model but Linear unchecks Enable and disables it.
    const bool linear = m_tempGroup->checkedId() == 1;
    if (!linear)
        m_tempEnable->setChecked(false);
    m_tempEnable->setEnabled(linear);
    UpdateDescription();
}

void CDlgCmmCalibrationTemplate::UpdateDescription() {
    // While loading, the stored description is kept; otherwise the description is regenerated with
    // today's date, and the title follows.
    if (m_loading)
        return;
    const CTemplateFields fields = ReadFields();
    m_description->setPlainText(Text(TemplateNaming::Description(fields, m_table, TemplateNaming::Today())));
    UpdateTitle();
}

void CDlgCmmCalibrationTemplate::UpdateTitle() {
    // A title set by the caller wins; otherwise the title shows the file name that the current
    // fields and rows would save under.
    std::string title = m_titleText.empty() ? "CMM Calibration Template Filename: " +
                                                  TemplateNaming::FileName(ReadFields(), m_table)
                                            : m_titleText;
    if (m_readOnly)
        title += " (Read only)";
    setWindowTitle(Text(title));
}

void CDlgCmmCalibrationTemplate::UpdatePreview() {
    // With no valid row the preview is cleared; otherwise it shows the steps of the selected row.
    if (m_selected < 0 || m_selected >= m_table.Count()) {
        m_preview->clear();
        return;
    }
    m_preview->setText(Text(StepsPreview(m_table.Rows()[m_selected], m_incrementCorrection->isChecked())));
}

// --- CMM ---

void CDlgCmmCalibrationTemplate::OnGetLimits() {
    CCMMCtrl* cmm = ConnectedCmm();
    // Needs a connected CMM and a selected row whose name is an axis; a failed limits read changes
    // nothing.
    if (!cmm || m_selected < 0 || m_selected >= m_table.Count())
        return;
    tagCMMLIMITS limits;
    if (cmm->GetLimits(limits, enLimitsType(0)) != CMM_READY)
        return;
    double upper = 0.0, lower = 0.0;
    if (!TravelOf(limits, m_table.Rows()[m_selected][T::kName], upper, lower))
        return;
    // Both limits are set with storing switched off, then stored once, so no half-updated row is
    // written.
    m_loading = true;
    for (const AxisField& field : m_axisFields) {
        if (field.column == T::kPosLimit)
            field.edit->setText(Text(UpperLimitText(upper)));
        if (field.column == T::kNegLimit)
            field.edit->setText(Text(LowerLimitText(lower)));
    }
    m_loading = false;
    StoreRow();
    UpdateDescription();
    UpdatePreview();
}

void CDlgCmmCalibrationTemplate::OnGetConstants() {
    CCMMCtrl* cmm = ConnectedCmm();
    if (!cmm)
        return;
    // Only the X axis's values count; they are cut, not rounded, to three decimals.
    float x, y, z, w, a5, a6;
    if (cmm->GetMaxAccel(x, y, z, w, a5, a6) == CMM_READY)
        m_maxAccel->setText(Text(fw::FormatShown("%.3f", std::trunc(double(x) * 1000.0) / 1000.0)));
    // A failed read leaves that edit as it was; the two reads are independent.
    if (cmm->GetMaxVel(x, y, z, w, a5, a6) == CMM_READY)
        m_vmax->setText(Text(fw::FormatShown("%.3f", std::trunc(double(x) * 1000.0) / 1000.0)));
}

// --- Sub-dialogs ---

void CDlgCmmCalibrationTemplate::OnAdvancedParameters() {
    CDlgAdvancedParameters dialog(this);
    // The sub-dialog gets pointers to the template's own maps, so its OK writes them directly,
    // with no further step here.
    dialog.SetMaps(&m_template.GetParMapAlign(), &m_template.GetParMapCal());
    dialog.SetReadOnly(m_readOnly);
    // The controller is passed whether or not it is connected; the sub-dialog checks the
    // connection itself when first shown.
    dialog.SetCmm(m_cmmSource ? m_cmmSource() : nullptr);
    dialog.exec();
}

void CDlgCmmCalibrationTemplate::OnStdDeflections() {
    CDlgStdDeflectionPars dialog(this);
    dialog.SetStdDeflection(m_template.GetStdDeflection());
    dialog.SetReadOnly(m_readOnly);
    // The edited standard deflection is written back only if that dialog is accepted.
    if (dialog.exec() == QDialog::Accepted)
        m_template.SetStdDeflection(dialog.GetStdDeflection());
}

void CDlgCmmCalibrationTemplate::OnOpticalOffsets() {
    CDlgOpticalOffsets dialog(this);
    dialog.SetOffsetData(m_template.GetOpticalOffsetData());
    dialog.SetReadOnly(m_readOnly);
    // The offsets are likewise copied in and written back only on accept.
    if (dialog.exec() == QDialog::Accepted)
        m_template.SetOpticalOffsetData(dialog.GetOffsetData());
}

void CDlgCmmCalibrationTemplate::OnMeasOrder() {
    // The measurement order works on a built m_template; if the build fails its message is shown
    // and the sub-dialog does not open.
    if (!Rebuild())
        return;
    CDlgMeasOrder dialog(&m_template, this);
    dialog.exec();
}

// --- Saving ---

bool CDlgCmmCalibrationTemplate::Rebuild() {
    // Stores the open row first, so the build includes edits made since the last change signal.
    StoreRow();
    const CTemplateFields fields = ReadFields();
    const std::string description = FromQString(m_description->toPlainText());
    std::string message;
    // A missing field is a warning; a bad coefficient or no steps is an error; only Built lets the
    // caller continue.
    switch (TemplateBuilder::Rebuild(fields, description, m_table, m_template, m_creators, message)) {
    case TemplateBuilder::Result::Built:
        return true;
    case TemplateBuilder::Result::Incomplete:
        fw::MessageBox(message, fw::MB_ICONEXCLAMATION);
        return false;
    case TemplateBuilder::Result::BadCoefficient:
    case TemplateBuilder::Result::NoSteps:
        fw::MessageBox(message, fw::MB_ICONERROR);
        return false;
    }
    return false;
}

std::string CDlgCmmCalibrationTemplate::Folder() const {
    // A folder set by the caller wins, then the application's default template path, then the
    // standard template folder when that path is empty.
    if (!m_folder.empty())
        return m_folder;
    const CAppData* appData = fw::Context().appData;
    const std::string folder = appData ? appData->GetDefTemplatePath() : std::string();
    return folder.empty() ? fw::Paths::TemplateFolder() : folder;
}

void CDlgCmmCalibrationTemplate::accept() {
    // Read-only or a failed build keeps the dialog open with nothing written.
    if (m_readOnly || !Rebuild())
        return;
    // A line too short for the map is told now rather than by F9 after all its runs.
    if (const std::string tooFew = TemplateBuilder::TooFewStepsForMap(ReadFields(), m_table);
        !tooFew.empty() && fw::MessageBox(tooFew + "\n" + fw::LoadString(ids::kStrSaveTemplateAnyway),
                                          fw::MB_YESNO | fw::MB_ICONEXCLAMATION) != fw::IDYES)
        return;
    const std::string folder = Folder();
    std::string path, message;
    // The file name comes from the same fields and rows as the title; a path that cannot be made
    // is reported and the dialog stays open.
    if (!TemplateNaming::TemplatePath(folder, TemplateNaming::FileName(ReadFields(), m_table), path,
                                      message)) {
        fw::MessageBox(message, fw::MB_ICONEXCLAMATION);
        return;
    }
    // Creates the folder chain if missing; failure is reported as a write error for the path.
    if (!fw::Paths::MakeFolders(folder)) {
        doc::ReportWriteError(path, "The template folder \"" + folder + "\" cannot be created.");
        return;
    }
    // An existing file is replaced only after a Yes.
    if (fw::Paths::Exists(path) &&
        fw::MessageBox("The template \"" + path + "\" already exists.\nDo you want to replace it?",
                       fw::MB_YESNO | fw::MB_ICONQUESTION) != fw::IDYES)
        return;
    std::string error;
    if (!doc::WriteRecordFile(path, m_template, &error)) {
        doc::ReportWriteError(path, error);
        return;
    }
    // m_writtenPath is set only after the record file is written, just before the dialog closes as
    // accepted.
    m_writtenPath = path;
    QDialog::accept();
}
