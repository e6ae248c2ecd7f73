/*
 * Drives the 6-D data-collection page: an axes list whose rows show each axis's complete runs per
 * kind, a property list, an auxiliary-straightness checkbox and a run start delay. Clicking a row
 * writes the working axis back to the document and loads the chosen one. Alignment sends a request
 * to the main window, and Run starts the run object. Their ends come back as frame messages that
 * OnFrameMessage routes to the finish and abort handlers. m_aligning and m_collecting mark what is
 * in progress and lock the controls through Rules::ButtonStates. A nonzero delay puts a countdown
 * box between Run and StartRun, and the delay persists in the settings store.
 */
#include "runs/ui/PpDataColl6d.h"

#include "app/CommandIds.h"
#include "cmm/CMMCtrl.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "framework/core/SettingsStore.h"
#include "framework/qt/QtText.h"
#include "framework/qt/QueuedCommand.h"
#include "instruments/Laser6D.h"
#include "runs/Align6dRequest.h"
#include "runs/DataColl6D.h"
#include "runs/DataPage6dRules.h"
#include "runs/ui/WizardSheet.h"
#include "widgets/DlgMessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

using Rules = CDataPage6dRules;

namespace {

// The settings section that holds the run start delay under kDelayKey.
constexpr const char* kSection = "Defaults";
// One column per kind, after the axis column: Li, Ho, Ve, Ro, Pi, Ya.
constexpr int kKindColumns = 6;

// The axes list's images: the axis letter, green when every kind has a complete run, else red.
QIcon AxisImage(int image) {
    // For image 3: odd, so red, with letter 'X' + 1 = 'Y'. For image 4: even, so green, with 'Z'.
    QPixmap pixmap(20, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(image % 2 == 0 ? QColor(0, 160, 0) : QColor(200, 0, 0));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 18, 14), 3, 3);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(11);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar('X' + image / 2)));
    return QIcon(pixmap);
}

} // namespace

CPpDataColl6d::CPpDataColl6d(COrvaneDoc& doc, CEquipmentMgr* equipment, QWidget* parent)
    : CPpDataCollBase(kCaption, doc, equipment, parent), m_run(std::make_unique<CDataColl6D>(equipment)) {
    m_axes = new QTreeWidget;
    m_axes->setRootIsDecorated(false);
    m_axes->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_axes->setHeaderLabels({"Axis", "Li", "Ho", "Ve", "Ro", "Pi", "Ya"});
    m_axes->header()->setDefaultAlignment(Qt::AlignCenter);
    m_axes->header()->setStretchLastSection(false);
    m_axes->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c <= kKindColumns; ++c) {
        m_axes->header()->setSectionResizeMode(c, QHeaderView::Fixed);
        m_axes->setColumnWidth(c, 35);
    }
    m_axes->setMinimumWidth(300);
    m_properties = new QTreeWidget;
    m_properties->setRootIsDecorated(false);
    m_properties->setHeaderLabels({"Property", "Value", "Unit"});
    m_properties->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_properties->setMinimumWidth(360);
    // The first two rows start with dashes and the rest start empty, Rules::kRows in all, until
    // ShowProperties fills them.
    m_properties->addTopLevelItem(new QTreeWidgetItem({"Alignment", "-", "-"}));
    m_properties->addTopLevelItem(new QTreeWidgetItem({"Type", "-", "-"}));
    for (int row = 2; row < Rules::kRows; ++row)
        m_properties->addTopLevelItem(new QTreeWidgetItem(m_properties));

    m_auxRoll = new QCheckBox("Align/Measure Auxiliary Straightness");
    m_delay = new QSpinBox;
    m_delay->setRange(0, int(Rules::kRunDelayMaxMinutes));
    m_delay->setSuffix(" min");
    m_delay->setToolTip("Minutes to wait before a run starts");
    // A missing setting gives 0, and any out-of-range value is clamped into the spin box's range;
    // for example, -5 becomes 0.
    const std::optional<int> delay = fw::Context().settings->FindInt(kSection, kDelayKey);
    m_delay->setValue(std::clamp(delay.value_or(0), 0, int(Rules::kRunDelayMaxMinutes)));

    m_align = new QPushButton("&Alignment...");
    m_runButton = new QPushButton("&Run...");
    m_graph = new QPushButton("View &Graph...");
    m_table = new QPushButton("View &Table...");
    m_offsets = new QPushButton("&Offsets...");
    // No button becomes default by taking focus.
    for (QPushButton* b : {m_align, m_runButton, m_graph, m_table, m_offsets})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    // The axes list spans four rows on the left and takes the spare width.
    grid->addWidget(m_axes, 0, 0, 4, 1);
    grid->addWidget(m_properties, 0, 1, 1, 4);
    grid->addWidget(m_auxRoll, 1, 1, 1, 2);
    grid->addWidget(new QLabel("Run start delay:"), 1, 3, Qt::AlignRight);
    grid->addWidget(m_delay, 1, 4);
    grid->addWidget(m_align, 2, 1);
    grid->addWidget(m_runButton, 2, 2);
    grid->addWidget(m_offsets, 2, 3);
    grid->addWidget(m_graph, 3, 1);
    grid->addWidget(m_table, 3, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);

    // The click passes the row index. An item that is not a top-level row gives -1, which
    // OnClickListAxes ignores.
    connect(m_axes, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { OnClickListAxes(m_axes->indexOfTopLevelItem(item)); });
    connect(m_auxRoll, &QCheckBox::clicked, this, [this] { OnCheckWizDoAuxRoll(); });
    connect(m_align, &QPushButton::clicked, this, [this] { OnButtonWizAlign(); });
    connect(m_runButton, &QPushButton::clicked, this, [this] { OnButtonWizRun(); });
    connect(m_offsets, &QPushButton::clicked, this, [this] { OnButtonWizOffsets(); });
    connect(m_graph, &QPushButton::clicked, this, [this] { ShowMainView(cmd::kViewGraph); });
    connect(m_table, &QPushButton::clicked, this, [this] { ShowMainView(cmd::kViewTable); });
}

CPpDataColl6d::~CPpDataColl6d() {
    // The chosen delay is written to the settings on every destruction, and the constructor reads
    // it back.
    fw::Context().settings->SetInt(kSection, kDelayKey, int(RunDelayMinutes()));
    // The alignment works on this page's axis: it ends before the page goes.
    if (m_aligning)
        if (fw::MessageSink* frame = MainWindow())
            frame->Send(fw::msg::kAlign6dAborted, kAlign6dAbortByOwner, 0);
    // No frame message reaches the page once it is gone, so a running collection is stopped and
    // ended as aborted here.
    if (m_run->IsRunning()) {
        m_run->Abort();
        m_run->DataCollAborted();
    }
}

// Replaces the run object that Run starts and that the frame messages end. The previous object is
// destroyed in the move.
void CPpDataColl6d::SetRun(std::unique_ptr<CDataCollection> run) {
    m_run = std::move(run);
}

// The spin box keeps its value between 0 and kRunDelayMaxMinutes, so the cast never sees a
// negative number.
unsigned CPpDataColl6d::RunDelayMinutes() const {
    return unsigned(m_delay->value());
}

// ---- activation ----

bool CPpDataColl6d::OnSetActive() {
    // The base is handed the 6-D laser, or null when there is no equipment or no laser. A refusal
    // keeps the page from becoming active.
    if (!PrepareActivation(m_equipment ? m_equipment->GetLaser6D() : nullptr, 2))
        return false;
    m_axis = m_doc.GetAxis(0);
    // -1 marks that no axis is selected when the document has none.
    m_selected = m_doc.GetAxisCount() > 0 ? 0 : -1;
    // The checkbox state is taken from the axis only for roll from straightness; otherwise it
    // keeps its previous value.
    if (m_axis.GetRollMethod() == RM_FROM_STRAIGHTNESS)
        m_auxRollChecked = m_axis.GetAuxRoll() ? 1 : 0;
    UpdateAxesList();
    UpdatePropertyList();
    UpdateButtons();
    if (m_axes->topLevelItemCount() > 0)
        m_axes->setCurrentItem(m_axes->topLevelItem(0));
    return true;
}

// ---- lists and buttons ----

void CPpDataColl6d::UpdateAxesList() {
    // The list is rebuilt from the document each time. clear() drops the current row, which is
    // restored at the end.
    m_axes->clear();
    std::vector<CAxisData> axes;
    for (int i = 0; i < m_doc.GetAxisCount(); ++i) {
        axes.push_back(m_doc.GetAxis(i));
        const Rules::AxisRow row = Rules::AxisRowOf(axes.back());
        auto* item = new QTreeWidgetItem(m_axes);
        item->setIcon(0, AxisImage(row.image));
        // The row keeps its image number under Qt::UserRole beside the icon.
        item->setData(0, Qt::UserRole, row.image);
        for (int c = 0; c < kKindColumns; ++c) {
            item->setText(c + 1, QString::number(row.completeRuns[size_t(c)]));
            item->setTextAlignment(c + 1, Qt::AlignCenter);
        }
    }
    // Finish is decided over all axes together, from the copies gathered in this loop.
    m_finishOffered = Rules::FinishOffered(axes) ? 1 : 0;
    if (m_selected >= 0 && m_selected < m_axes->topLevelItemCount())
        m_axes->setCurrentItem(m_axes->topLevelItem(m_selected));
}

void CPpDataColl6d::UpdatePropertyList() {
    ShowProperties(m_properties, Rules::PropertyRows(m_axis, m_maxVel, m_maxAccel, IsAlignedAxis()),
                   Rules::kRows);
}

void CPpDataColl6d::UpdateButtons() {
    // Rules derive every enable state from the axis, whether the page is busy, and the last
    // aligned axis of measurement.
    const Rules::Buttons b = Rules::ButtonStates(m_axis, m_aligning || m_collecting, m_alignedAom);
    m_auxRoll->setVisible(b.auxRollShown);
    m_auxRoll->setChecked(m_auxRollChecked != 0);
    m_auxRoll->setEnabled(b.auxRoll);
    m_runButton->setEnabled(b.run);
    // A refused Run says why in its tip (a disabled button shows its tip too).
    m_runButton->setToolTip(fw::qt::ToQString(b.runRefused));
    m_offsets->setEnabled(b.offsets);
    m_align->setEnabled(b.alignment);
    m_graph->setEnabled(b.views);
    m_table->setEnabled(b.views);
    // The delay cannot change during a countdown, an alignment or a run.
    m_delay->setEnabled(!m_aligning && !m_collecting);
    if (CWizardSheet* sheet = Sheet())
        sheet->SetWizardButtons(m_finishOffered ? CWizardSheet::kFinish : CWizardSheet::kBack);
}

void CPpDataColl6d::OnClickListAxes(int row) {
    // Clicks during an alignment or a run are ignored, and so is -1.
    if (m_aligning || m_collecting || row < 0)
        return;
    // The working axis goes back to its old row with the flag false before the new row's axis
    // replaces it, so a checkbox change survives the switch.
    if (m_selected >= 0 && m_selected < m_doc.GetAxisCount())
        m_doc.SetAxisDataAt(m_selected, m_axis, false);
    // A row past the document's axes keeps the current axis and selection.
    if (row < m_doc.GetAxisCount()) {
        m_axis = m_doc.GetAxis(row);
        m_selected = row;
    }
    if (m_axis.GetRollMethod() == RM_FROM_STRAIGHTNESS)
        m_auxRollChecked = m_axis.GetAuxRoll() ? 1 : 0;
    UpdatePropertyList();
    UpdateButtons();
}

void CPpDataColl6d::OnCheckWizDoAuxRoll() {
    const int wanted = m_auxRoll->isChecked() ? 1 : 0;
    if (IsAlignedAxis()) {
        // The alignment was verified for the other line: changing costs it.
        const char* question = m_auxRollChecked ? kUncheckAux : kCheckAux;
        if (Ask(question, fw::MB_YESNO | fw::MB_ICONQUESTION, "Confirmation") == fw::IDYES) {
            // On Yes, setting m_alignedAom to 3 drops the alignment. On No, m_auxRollChecked
            // stays, and UpdateButtons sets the box back to its old state.
            m_alignedAom = 3;
            m_auxRollChecked = wanted;
        }
    } else {
        // Without an alignment, the choice is taken at once and written into the axis for roll
        // from straightness.
        m_auxRollChecked = wanted;
        if (m_axis.GetRollMethod() == RM_FROM_STRAIGHTNESS)
            m_axis.SetAuxRoll(wanted);
    }
    UpdatePropertyList();
    UpdateButtons();
}

// ---- alignment ----

void CPpDataColl6d::OnButtonWizAlign() {
    if (m_aligning || m_collecting)
        return;
    // Re-aligning an axis that is already aligned needs a Yes first.
    if (IsAlignedAxis() && Ask(kReAlign, fw::MB_YESNO | fw::MB_ICONQUESTION, kReAlignCaption) != fw::IDYES)
        return;
    // Unlike the 1-D page, the mount notice is shown before every alignment.
    Ask(fw::Format(kMountSensor, AxisLetter(int(m_axis.GetAOM()))), fw::MB_ICONINFORMATION);
    // The axis carries the checkbox's choice into the alignment request.
    if (m_axis.GetRollMethod() == RM_FROM_STRAIGHTNESS)
        m_axis.SetAuxRoll(m_auxRollChecked);
    // Only m_aligning is set. The run handlers act only while m_collecting is set, so they ignore
    // ends during an alignment.
    m_aligning = 1;
    UpdateButtons();
    // The alignment runs in the main window, which answers with kAlign6dFinished or
    // kAlign6dAborted.
    if (fw::MessageSink* frame = MainWindow())
        frame->Send(
            fw::msg::Make<fw::msg::kAlign6dStart>(0, 0, CAlign6dRequest{m_doc.GetCalTemplate(), m_axis}));
    ShowSheetMinimised();
    FocusMainWindow();
}

void CPpDataColl6d::OnAlignWizFinish(const fw::Message& message) {
    if (!m_aligning)
        return;
    RestoreSheet();
    // The alignment found the sense and the axis of alignment on its copy of the axis.
    if (const CAxisData* aligned = fw::msg::Get<fw::msg::kAlign6dFinished>(message)) {
        m_axis.SetADS(aligned->GetADS());
        m_axis.SetAOA(aligned->GetAOA());
    }
    // These values stay until an abort, a changed checkbox or a new alignment.
    m_alignedAoa = int(m_axis.GetAOA());
    m_alignedAom = int(m_axis.GetAOM());
    m_aligning = 0;
    UpdateButtons();
    UpdatePropertyList();
    // Stored with the flag false, then focus moves to Run.
    m_doc.SetAxisData(&m_axis, false);
    m_runButton->setFocus();
}

void CPpDataColl6d::OnAlignWizAbort() {
    if (!m_aligning)
        return;
    RestoreSheet();
    // 3 lies outside the axis range, so ButtonStates sees no aligned axis.
    m_alignedAoa = 3;
    m_alignedAom = 3;
    m_aligning = 0;
    UpdateButtons();
    UpdatePropertyList();
}

// ---- runs ----

void CPpDataColl6d::OnButtonWizRun() {
    CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr;
    if (!cmm || m_collecting || m_aligning || !StartsWithTheStepsItHas())
        return;
    // When the CMM answers CMM_COMMAND_CANCELD, the operator is told and nothing else changes.
    if (cmm->SetEStopState(0, "") == CMM_COMMAND_CANCELD) {
        Ask(kNoMachineStart, fw::MB_ICONINFORMATION);
        return;
    }
    if (m_axis.GetRollMethod() == RM_FROM_STRAIGHTNESS)
        m_axis.SetAuxRoll(m_auxRollChecked);
    // Kept in m_runBits because StartRun may run only after the delay.
    m_runBits = Rules::DataBits(m_axis.GetRollMethod());
    // The page becomes busy before the countdown, so no other action can start during it.
    m_collecting = 1;
    UpdateButtons();
    ShowSheetMinimised();
    FocusMainWindow();
    const unsigned delay = RunDelayMinutes();
    if (delay == 0) {
        StartRun();
        return;
    }
    // The box counts down and the run starts when it closes, by the time-out or by the operator.
    m_delayBox = new CDlgMessageBox(window(), kDelayText, kDelayTitle, fw::MB_OK | fw::MB_ICONINFORMATION);
    m_delayBox->setAttribute(Qt::WA_DeleteOnClose);
    // The delay in minutes times 60; for example, 2 minutes gives 120.
    m_delayBox->SetTimeout(delay * 60);
    // The run starts once the box has closed: starting may tell the operator why it cannot, and
    // the box deletes itself as it closes.
    connect(m_delayBox, &QDialog::finished, this, [this] { m_delayBox = nullptr; });
    fw::qt::ConnectQueued(m_delayBox, &QDialog::finished, this, [this] { StartRun(); });
    m_delayBox->open();
}

void CPpDataColl6d::StartRun() {
    // The template is read here, not at the Run press, so any change made during the countdown is
    // used.
    m_plan = m_doc.GetCalTemplate();
    if (!m_run->CollectAxisData(MainWindow(), &m_axis, &m_plan, m_runBits,
                                m_doc.GetCalInfo().GetCmmSerialNo(), 0)) {
        // When the run refuses to start, the busy state is undone and the sheet is restored here.
        m_collecting = 0;
        UpdateButtons();
        RestoreSheet();
    }
}

bool CPpDataColl6d::OnDataColl6dFinish(const fw::Message& message) {
    // An end while this page is not collecting counts as finished (true) and changes nothing.
    if (!m_collecting)
        return true;
    // When the run reports it did not finish, the end is handled as an abort, and false makes
    // OnFrameMessage answer kRunEndedAsAborted.
    if (!m_run->DataCollFinished(true)) {
        EndAborted();
        return false;
    }
    m_collecting = 0;
    // The measured axis from the message replaces the working copy when present.
    if (const CAxisData* measured = fw::msg::Get<fw::msg::kRun6dFinished>(message))
        m_axis = *measured;
    // The graph that follows a run shows the axis it measured; the file keeps that choice.
    ShowWorkingAxis();
    // Stored with the flag true, unlike after an alignment.
    m_doc.SetAxisData(&m_axis, true);
    NoteNewData();
    RestoreSheet();
    // The rebuilt list shows the new complete-run counts and decides again whether Finish is
    // offered.
    UpdateAxesList();
    UpdatePropertyList();
    UpdateButtons();
    return true;
}

void CPpDataColl6d::OnDataColl6dAbort() {
    if (!m_collecting)
        return;
    m_run->DataCollAborted();
    EndAborted();
}

void CPpDataColl6d::EndAborted() {
    // Shared by a refused finish and an abort: the base stores the aborted axis, and the list,
    // buttons and sheet are refreshed.
    m_collecting = 0;
    StoreAbortedAxis();
    UpdateAxesList();
    UpdateButtons();
    RestoreSheet();
}

void CPpDataColl6d::OnDataColl6dAbortByOperator() {
    // Only asks the run to stop. The page stays busy until kRun6dAborted or kRun6dFinished
    // arrives.
    if (m_collecting)
        m_run->Abort();
}

void CPpDataColl6d::OnDocUpdate() {
    // The worker writes the working axis while it runs; the run's end hands the axis back anyway.
    if (m_collecting)
        return;
    // The working axis is reloaded by its id, and the selected row and checkbox state are left as
    // they are.
    m_axis = m_doc.GetAxisData(m_axis.GetId());
    UpdateAxesList();
    UpdatePropertyList();
    UpdateButtons();
}

std::vector<fw::qt::FrameSubscription> CPpDataColl6d::Subscriptions() {
    namespace msg = fw::msg;
    // Only the alignment-aborted subscription is filtered, by IsAlign6dAbortOfAlignment; the rest
    // pass every message of their id.
    return {{msg::kRunTimeStamp},    {msg::kRun6dFinished},
            {msg::kRun6dAborted},    {msg::kRun6dAbortByOperator},
            {msg::kAlign6dFinished}, {msg::kAlign6dAborted, IsAlign6dAbortOfAlignment}};
}

// Answers 0 for every message except a finished run that was refused, which answers
// kRunEndedAsAborted.
intptr_t CPpDataColl6d::OnFrameMessage(const fw::Message& message) {
    namespace msg = fw::msg;
    switch (message.id) {
    case msg::kRunTimeStamp:
        m_run->AppendLogLine(m_doc, message);
        break;
    case msg::kRun6dFinished:
        return OnDataColl6dFinish(message) ? 0 : msg::kRunEndedAsAborted;
    case msg::kRun6dAborted:
        OnDataColl6dAbort();
        break;
    case msg::kRun6dAbortByOperator:
        OnDataColl6dAbortByOperator();
        break;
    case msg::kAlign6dFinished:
        OnAlignWizFinish(message);
        break;
    case msg::kAlign6dAborted:
        OnAlignWizAbort();
        break;
    case msg::kDocumentUpdate:
        OnDocUpdate();
        break;
    default:
        break;
    }
    return 0;
}
