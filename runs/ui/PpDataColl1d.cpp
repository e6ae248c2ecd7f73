/*
 * Drives the 1-D data-collection page. Its buttons start an alignment or a run, and the outcome
 * comes back later as frame messages that OnFrameMessage routes to the finish and abort handlers.
 * Choosing a pair in the measurement-order list sets the working axis and m_selectedBits, and Run
 * and Alignment both need that choice. m_aligning and m_collecting mark what is in progress: an
 * alignment sets both, a run sets only m_collecting. Every end handler clears them, restores the
 * minimised sheet and refreshes the buttons. The axis goes to the document with SetAxisData's flag
 * false after an alignment and true after a finished run.
 */
#include "runs/ui/PpDataColl1d.h"

#include "app/CommandIds.h"
#include "cmm/CMMCtrl.h"
#include "docdialogs/DlgOpticalOffsets.h"
#include "docdialogs/ViewMeasOrder.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "framework/core/StringTable.h"
#include "framework/qt/QtText.h"
#include "instruments/Laser1D.h"
#include "resources/StringIds.h"
#include "runs/Align1dRequest.h"
#include "runs/DataColl1D.h"
#include "runs/DataPage1dRules.h"
#include "runs/RunEquipment.h"
#include "runs/ui/DlgModifyParameters.h"
#include "runs/ui/DlgRangeVerify.h"
#include "runs/ui/Run1dEndMessages.h"
#include "runs/ui/WizardSheet.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using fw::qt::ToQString;
using Rules = CDataPage1dRules;

// The sink passes every message sent to this page into OnFrameMessage. The run object is created
// here and lives as long as the page.
CPpDataColl1d::CPpDataColl1d(COrvaneDoc& doc, CEquipmentMgr* equipment, QWidget* parent)
    : CPpDataCollBase(kCaption, doc, equipment, parent),
      m_sink([this](const fw::Message& message) { return OnFrameMessage(message); }),
      m_run(std::make_unique<CDataColl1D>(equipment)) {
    // Shows the chosen axis and kind. It holds the no-selection text until the list reports a
    // choice.
    m_selection = new QLineEdit(Rules::kNoSelection);
    m_selection->setReadOnly(true);
    m_measOrder = new CViewMeasOrder;
    m_measOrder->SetDocument(&doc);
    // The list reports its choice through m_sink as a kMeasOrderSelection message, whose wParam
    // becomes the kind in OnClickListMeasOrder.
    m_measOrder->SetDataPage([this]() -> fw::MessageSink* { return &m_sink; });
    m_measOrder->setMinimumWidth(260);
    // The pairs take the list's width however wide the page is.
    m_measOrder->List()->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_measOrder->List()->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Keeps every column at least as wide as the word "Status" plus 16 pixels of margin.
    m_measOrder->List()->header()->setMinimumSectionSize(fontMetrics().horizontalAdvance("Status") + 16);
    m_properties = new QTreeWidget;
    m_properties->setRootIsDecorated(false);
    m_properties->setHeaderLabels({"Property", "Value", "Unit"});
    m_properties->header()->setStretchLastSection(false);
    m_properties->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_properties->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_properties->header()->setSectionResizeMode(2, QHeaderView::Fixed);
    // The value and unit columns, in dialog units of the page's font.
    const int unit = fontMetrics().averageCharWidth();
    // With an average character width of 8 pixels, the value column gets 87*8/4 + 32 = 206 pixels
    // and the unit column 67*8/4 + 32 = 166.
    m_properties->setColumnWidth(1, 87 * unit / 4 + unit * 4);
    m_properties->setColumnWidth(2, 67 * unit / 4 + unit * 4);
    m_properties->setMinimumWidth(380);
    // The rows start empty. ShowProperties later fills all Rules::kRows of them.
    for (int row = 0; row < Rules::kRows; ++row)
        m_properties->addTopLevelItem(new QTreeWidgetItem(m_properties));

    m_run1 = new QPushButton("&Run...");
    m_graph = new QPushButton("View &Graph...");
    m_table = new QPushButton("View &Table...");
    m_offsets = new QPushButton("&Offsets...");
    m_align = new QPushButton("&Alignment...");
    m_modify = new QPushButton("Modify Params...");
    m_optical = new QPushButton("Optical Offsets...");
    // No button becomes default by taking focus. Only SetDefaultButton moves the default between
    // Alignment and Run, and Alignment holds it until an alignment finishes.
    for (QPushButton* b : {m_run1, m_graph, m_table, m_offsets, m_align, m_modify, m_optical})
        b->setAutoDefault(false);
    m_align->setDefault(true);

    // The measurement-order list spans the left column over three rows and takes the spare width.
    // The property list takes the spare height.
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_measOrder, 0, 0, 3, 1);
    grid->addWidget(m_selection, 0, 1, 1, 4);
    grid->addWidget(m_properties, 1, 1, 1, 4);
    grid->addWidget(m_align, 2, 1);
    grid->addWidget(m_run1, 2, 2);
    grid->addWidget(m_offsets, 2, 3);
    grid->addWidget(m_modify, 2, 4);
    grid->addWidget(m_graph, 3, 1);
    grid->addWidget(m_table, 3, 2);
    grid->addWidget(m_optical, 3, 3);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);

    connect(m_run1, &QPushButton::clicked, this, [this] { OnButtonWizRun(); });
    connect(m_align, &QPushButton::clicked, this, [this] { OnButtonWizAlign1d(); });
    connect(m_offsets, &QPushButton::clicked, this, [this] { OnButtonWizOffsets(); });
    connect(m_modify, &QPushButton::clicked, this, [this] { OnBnClickedButtonModifyParameters(); });
    connect(m_optical, &QPushButton::clicked, this, [this] { OnBnClickedButtonOpticalOffsets(); });
    // Graph and Table switch the main window's view; they open no dialog of this page.
    connect(m_graph, &QPushButton::clicked, this, [this] { ShowMainView(cmd::kViewGraph); });
    connect(m_table, &QPushButton::clicked, this, [this] { ShowMainView(cmd::kViewTable); });
}

CPpDataColl1d::~CPpDataColl1d() {
    // A run still going ends before its axis and template go.
    if (m_run->IsRunning()) {
        // No frame message reaches the page once it is gone. The run is therefore asked to stop
        // and then told it ended as aborted, both here.
        m_run->Abort();
        m_run->DataCollAborted();
    }
}

// ---- activation ----

bool CPpDataColl1d::OnSetActive() {
    // The base is handed the 1-D laser, or null when there is no equipment or no laser. A refusal
    // keeps the page from becoming active.
    if (!PrepareActivation(m_equipment ? m_equipment->GetLaser1D() : nullptr, 5))
        return false;
    m_axis = m_doc.GetAxis(0);
    UpdatePropertyList();
    UpdateButtons();
    m_measOrder->ConfigureSelect();
    return true;
}

// ---- the kind and the buttons ----

void CPpDataColl1d::OnClickListMeasOrder(int kind) {
    // A choice made while the machine aligns or runs is ignored, so the working axis is never
    // swapped under the worker.
    if (m_aligning || m_collecting)
        return;
    m_axis = m_measOrder->GetSelectedAxis();
    // The kind depends on the list's choice and on the axis's roll method. Any new choice clears
    // m_verified, so the property list stops showing the axis as verified.
    const Rules::Kind chosen = Rules::KindOf(kind, int(m_axis.GetRollMethod()));
    m_selectedBits = chosen.bits;
    m_verified = false;
    m_selection->setText(ToQString(Rules::SelectionText(m_axis.GetAxisName(), chosen)));
    if (!chosen.bits) {
        // No kind: Run and Alignment would have nothing to do.
        UpdateButtons();
        return;
    }
    // The laser is switched to the kind's mode. When it answers -108, its reported cause is shown,
    // and the choice stands either way.
    if (CLaser1D* laser = m_equipment ? m_equipment->GetLaser1D() : nullptr)
        if (laser->SetMeasurementMode(enMeasMode(chosen.laserMode)) == -108)
            Ask(laser->GetErrorCause(), fw::MB_ICONEXCLAMATION);
    UpdatePropertyList();
    UpdateButtons();
}

void CPpDataColl1d::UpdatePropertyList() {
    ShowProperties(m_properties,
                   Rules::PropertyRows(m_axis, m_doc.GetCalTemplate().GetVolCompModel(), m_maxVel, m_maxAccel,
                                       m_verified),
                   Rules::kRows);
}

void CPpDataColl1d::UpdateButtons() {
    const bool busy = m_aligning || m_collecting;
    // Run and Alignment need a chosen kind; the other buttons only need the machine idle. Back is
    // always offered, and Finish is added once a run has finished, but only while nothing is busy.
    m_run1->setEnabled(!busy && m_selectedBits);
    m_align->setEnabled(!busy && m_selectedBits);
    for (QPushButton* b : {m_offsets, m_graph, m_table, m_modify, m_optical})
        b->setEnabled(!busy);
    if (CWizardSheet* sheet = Sheet())
        sheet->SetWizardButtons(CWizardSheet::kBack |
                                (m_finishOffered && !busy ? unsigned(CWizardSheet::kFinish) : 0u));
}

// Only Alignment and Run take part: the one passed becomes default and takes focus, and the other
// loses the default.
void CPpDataColl1d::SetDefaultButton(QPushButton* button) {
    m_align->setDefault(button == m_align);
    m_run1->setDefault(button == m_run1);
    button->setFocus();
}

// Done clicks whichever of the two is default. When neither is, it does nothing.
void CPpDataColl1d::SetCmmKeyDone() {
    if (m_align->isDefault())
        m_align->click();
    else if (m_run1->isDefault())
        m_run1->click();
}

void CPpDataColl1d::ReconfigureList(bool keepChoice) {
    m_measOrder->ConfigureSelect(keepChoice);
}

// ---- alignment ----

void CPpDataColl1d::OnButtonWizAlign1d() {
    // The laser check comes first and applies only to kinds that need a laser. A missing CMM or no
    // chosen kind then ends the press silently.
    CLaser1D* laser = m_equipment ? m_equipment->GetLaser1D() : nullptr;
    CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr;
    if (!laser && Rules::NeedsLaser(m_selectedBits)) {
        Ask(kNoLaser, fw::MB_ICONEXCLAMATION);
        return;
    }
    if (!cmm || !m_selectedBits)
        return;
    const CCmmCalibrationTemplate plan = m_doc.GetCalTemplate();
    // A refusal's box shows only what these commands reported.
    cmm->MarkErrorsRead();
    // The three setups run in order, and the first refusal stops the rest with its own message.
    // Velocity and acceleration come from the template.
    if (!CmmAccepts(cmm->SetupPerMaxVel(plan.GetPerMaxVel()), fw::LoadString(ids::kStrVelocitySetupError),
                    fw::MB_ICONERROR) ||
        !CmmAccepts(cmm->SetupPerMaxAccel(plan.GetPerMaxAccel()), fw::LoadString(ids::kStrAccelSetupError),
                    fw::MB_ICONERROR) ||
        !CmmAccepts(cmm->SetupProbePin(tagPROBEPIN{}), kProbeOffsets, fw::MB_ICONERROR))
        return;
    const int aom = int(m_axis.GetAOM());
    // The mount-sensor notice appears only with temperature compensation, and only when the axis
    // of measurement differs from the one last aligned. After an abort m_alignedAom is 3, which no
    // axis in 0 to 2 matches, so the notice comes again.
    if (aom != m_alignedAom && plan.GetTempCompEnabled() && aom >= 0 && aom < 3)
        Ask(fw::Format(kMountSensor, AxisLetter(aom)), fw::MB_ICONINFORMATION);
    m_doc.SetDisplayDataType(int32_t(m_measOrder->GetSelectedDataType()));
    // Setting both flags blocks the buttons and list choices, keeps OnDocUpdate off the working
    // axis, and makes the run-end handlers ignore messages while m_aligning stays set.
    m_aligning = 1;
    m_collecting = 1;
    // The alignment runs in the main window, which answers with kAlign1dFinished or
    // kAlign1dAborted.
    if (fw::MessageSink* frame = MainWindow())
        frame->Send(fw::msg::Make<fw::msg::kAlign1dStart>(0, 0, CAlign1dRequest{plan, m_axis}));
    UpdateButtons();
    ShowSheetMinimised();
    FocusMainWindow();
}

void CPpDataColl1d::OnAlignWizFinish() {
    // An alignment end that arrives when this page started none is ignored.
    if (!m_aligning)
        return;
    RestoreSheet();
    // The aligned axis of alignment and axis of measurement are remembered, so the next alignment
    // of the same axis of measurement skips the mount notice.
    m_alignedAoa = int(m_axis.GetAOA());
    m_alignedAom = int(m_axis.GetAOM());
    m_aligning = 0;
    m_collecting = 0;
    m_verified = true;
    UpdateButtons();
    UpdatePropertyList();
    m_doc.SetAxisData(&m_axis, false);
    // Run becomes default, so the jog box's Done now starts a run.
    SetDefaultButton(m_run1);
}

void CPpDataColl1d::OnAlignWizAbort() {
    if (!m_aligning)
        return;
    RestoreSheet();
    // 3 lies outside 0 to 2, so no axis counts as aligned any more.
    m_alignedAoa = 3;
    m_alignedAom = 3;
    m_aligning = 0;
    m_collecting = 0;
    UpdateButtons();
}

// ---- runs ----

void CPpDataColl1d::OnButtonWizRun() {
    CLaser1D* laser = m_equipment ? m_equipment->GetLaser1D() : nullptr;
    CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr;
    if (!laser && Rules::NeedsLaser(m_selectedBits)) {
        Ask(kNoLaser, fw::MB_ICONEXCLAMATION);
        return;
    }
    // A second Run while a collection is going is refused here.
    if (!m_selectedBits || !cmm || m_collecting)
        return;
    // Told here, while the operator is at the wizard, rather than by the run after it has hidden.
    if (Rules::NeedsLevel(m_selectedBits) && !(m_equipment && m_equipment->GetLevelCtrl())) {
        Ask(CRunEquipment::kNoLevelConnected, fw::MB_ICONEXCLAMATION);
        return;
    }
    // The base check decides whether the run can start; a refusal ends the press here.
    if (!StartsWithTheStepsItHas())
        return;
    // Whether to ask depends on the kind and on whether the CMM is manual. Any answer but Yes
    // cancels before the machine is touched.
    if (Rules::AsksDirection(m_selectedBits, cmm->IsManual() != 0) &&
        Ask(kCheckDirection, fw::MB_YESNO | fw::MB_ICONQUESTION) != fw::IDYES)
        return;
    cmm->SetupProbePin(tagPROBEPIN{});
    m_collecting = 1;
    UpdateButtons();
    ShowSheetMinimised();
    // The run receives pointers to m_axis and m_plan, so both must be members that outlive this
    // call. m_plan is refreshed from the document for each run.
    m_plan = m_doc.GetCalTemplate();
    if (!m_run->CollectAxisData(MainWindow(), &m_axis, &m_plan, m_selectedBits,
                                m_doc.GetCalInfo().GetCmmSerialNo(), 0)) {
        // When the run refuses to start, the busy state is undone and the sheet is restored here.
        m_collecting = 0;
        UpdateButtons();
        RestoreSheet();
        return;
    }
    FocusMainWindow();
}

int CPpDataColl1d::ChosenKind() const {
    // Gives -1 when no kind is chosen, otherwise the list's selected data type.
    return m_selectedBits ? int(m_measOrder->GetSelectedDataType()) : -1;
}

bool CPpDataColl1d::OnDataColl1dFinish(const fw::Message& message) {
    // An end that is not this page's run, or one that arrives during an alignment, counts as
    // finished (true) and changes nothing.
    if (!m_collecting || m_aligning)
        return true;
    // When the run reports it did not finish, the end is handled as an abort, and false makes
    // OnFrameMessage answer kRunEndedAsAborted.
    if (!m_run->DataCollFinished(true)) {
        EndAborted();
        return false;
    }
    m_collecting = 0;
    // The measured axis from the message replaces the working copy when present; otherwise the
    // working copy is kept.
    if (const CAxisData* measured = fw::msg::Get<fw::msg::kRun1dFinished>(message))
        m_axis = *measured;
    // The graph that follows a run shows the axis and kind it measured; the file keeps that choice.
    ShowWorkingAxis();
    m_doc.SetAxisData(&m_axis, true);
    NoteNewData();
    // From here on, Finish is offered whenever the page is idle.
    m_finishOffered = 1;
    RestoreSheet();
    // The pair just measured stays chosen: the operator picks the next one himself.
    ReconfigureList(true);
    UpdatePropertyList();
    UpdateButtons();
    return true;
}

void CPpDataColl1d::OnDataColl1dAbort() {
    // Ignored unless this page's run is collecting, for the same reason as the finish guard.
    if (!m_collecting || m_aligning)
        return;
    m_run->DataCollAborted();
    EndAborted();
}

// Shared by a refused finish and an abort: the base stores the aborted axis, the chosen pair stays
// selected, and the sheet comes back.
void CPpDataColl1d::EndAborted() {
    m_collecting = 0;
    StoreAbortedAxis();
    ReconfigureList(true);
    UpdateButtons();
    RestoreSheet();
}

void CPpDataColl1d::OnDataColl1dAbortByOperator() {
    // Only asks the run to stop. The page stays busy until kRun1dAborted or kRun1dFinished
    // arrives.
    if (m_collecting)
        m_run->Abort();
}

void CPpDataColl1d::OnDocUpdate() {
    // The worker reads the working axis as it starts; the run's end hands the axis back anyway.
    if (m_collecting)
        return;
    // The working axis is reloaded by its id. The chosen kind is cleared, so Run and Alignment
    // stay disabled until a new choice is made.
    m_axis = m_doc.GetAxisData(m_axis.GetId());
    m_selectedBits = 0;
    m_verified = false;
    m_selection->setText(Rules::kNoSelection);
    ReconfigureList();
    UpdatePropertyList();
    UpdateButtons();
}

// ---- the axis dialogs ----

void CPpDataColl1d::OnBnClickedButtonModifyParameters() {
    // The dialog edits the working axis, and only the fields copied below are taken back.
    CDlgModifyParameters dialog(m_axis, this);
    if (dialog.exec() == QDialog::Accepted) {
        const CAxisData& changed = dialog.Axis();
        m_axis.SetNoOfSamplesPerStep(changed.GetNoOfSamplesPerStep());
        m_axis.SetReqNoOfRuns(changed.GetReqNoOfRuns());
        m_axis.SetPerAccel(changed.GetPerAccel());
        m_axis.SetPerVel(changed.GetPerVel());
        m_axis.SetStabilityLinear(changed.GetStabilityLinear());
        m_axis.SetStabilityAngle(changed.GetStabilityAngle());
        m_axis.SetLaserAlignedPositive(changed.GetLaserAlignedPositive());
        // Nominal increment and ADS are taken together when either one differs.
        if (changed.GetADS() != m_axis.GetADS() ||
            changed.GetNominalIncrement() != m_axis.GetNominalIncrement()) {
            m_axis.SetNominalIncrement(changed.GetNominalIncrement());
            m_axis.SetADS(changed.GetADS());
        }
        // Stored with the flag true; the property list then shows the new values.
        m_doc.SetAxisData(&m_axis, true);
        UpdatePropertyList();
    }
    // Focus returns to the wizard window whether the dialog was accepted or not.
    window()->activateWindow();
}

void CPpDataColl1d::OnBnClickedButtonOpticalOffsets() {
    CDlgOpticalOffsets dialog(this);
    // Works on a copy of the template. The copy is written back, and the document marked modified,
    // only when the dialog is accepted.
    CCmmCalibrationTemplate plan = m_doc.GetCalTemplate();
    dialog.SetOffsetData(plan.GetOpticalOffsetData());
    if (dialog.exec() == QDialog::Accepted) {
        plan.SetOpticalOffsetData(dialog.GetOffsetData());
        m_doc.SetCalTemplate(plan);
        m_doc.SetModifiedFlag(true);
    }
    UpdateButtons();
    window()->activateWindow();
}

std::vector<fw::qt::FrameSubscription> CPpDataColl1d::Subscriptions() {
    return Run1dEndMessages();
}

// Answers 0 for every message except a finished run that was refused, which answers
// kRunEndedAsAborted.
intptr_t CPpDataColl1d::OnFrameMessage(const fw::Message& message) {
    namespace msg = fw::msg;
    switch (message.id) {
    case msg::kRunTimeStamp:
        m_run->AppendLogLine(m_doc, message);
        break;
    case msg::kRun1dFinished:
        return OnDataColl1dFinish(message) ? 0 : msg::kRunEndedAsAborted;
    case msg::kRun1dAborted:
        OnDataColl1dAbort();
        break;
    case msg::kRun1dAbortByOperator:
        OnDataColl1dAbortByOperator();
        break;
    case msg::kAlign1dFinished:
        OnAlignWizFinish();
        break;
    case msg::kAlign1dAborted:
        OnAlignWizAbort();
        break;
    case msg::kDocumentUpdate:
        OnDocUpdate();
        break;
    case msg::kMeasOrderSelection:
        OnClickListMeasOrder(int(message.wParam));
        break;
    default:
        break;
    }
    return 0;
}
