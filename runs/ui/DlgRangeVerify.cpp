/*
 * Shows an axis's limits and its current start and stop offsets, and proposes new ones. On request
 * it reads the CMM position and turns it, through CRangeVerifyRules, into a proposed start or stop
 * offset. The axis is held by reference, so the sense answer and the updated offsets change the
 * caller's axis directly. Initialisation runs once, on the first show. Each check stores its
 * candidate in m_start or m_stop, which begin at -1 for none, and the update button copies those
 * that are set into the axis.
 */
#include "runs/ui/DlgRangeVerify.h"

#include "cmm/CMMCtrl.h"
#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "framework/qt/QtText.h"
#include "runs/RangeVerifyRules.h"
#include "runs/ui/DlgQueryADS.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using fw::qt::ToQString;

CDlgRangeVerify::CDlgRangeVerify(CAxisData& axis, CCMMCtrl* cmm, QWidget* parent)
    : QDialog(parent), m_axis(axis), m_cmm(cmm) {
    setWindowTitle("Axis Range Verification");
    // The default question runs the query dialog; cancelling it gives -1, the same as no choice,
    // and leaves the sense unset.
    m_question = [this] {
        CDlgQueryADS query(this);
        return query.exec() == QDialog::Accepted ? query.Choice() : -1;
    };
    m_name = new QLabel;
    m_lower = new QLabel;
    m_upper = new QLabel;
    m_startOffset = new QLabel;
    m_stopOffset = new QLabel;
    m_startText = new QLabel;
    m_stopText = new QLabel;
    m_checkStart = new QPushButton("Check &Start");
    m_checkStop = new QPushButton("Check S&top");
    m_update = new QPushButton("&Update Template Settings");
    // Stays disabled until a check has produced a candidate, as Show decides.
    m_update->setEnabled(false);
    for (QPushButton* b : {m_checkStart, m_checkStop, m_update})
        b->setAutoDefault(false);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Axis:"), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);
    grid->addWidget(new QLabel("- Limit [mm]:"), 1, 0);
    grid->addWidget(m_lower, 1, 1);
    grid->addWidget(new QLabel("+ Limit [mm]:"), 1, 2);
    grid->addWidget(m_upper, 1, 3);
    grid->addWidget(new QLabel("Offset [mm]"), 2, 1);
    grid->addWidget(new QLabel("Proposed [mm]"), 2, 2);
    grid->addWidget(new QLabel("Start:"), 3, 0);
    grid->addWidget(m_startOffset, 3, 1);
    grid->addWidget(m_startText, 3, 2);
    grid->addWidget(m_checkStart, 3, 3);
    grid->addWidget(new QLabel("Stop:"), 4, 0);
    grid->addWidget(m_stopOffset, 4, 1);
    grid->addWidget(m_stopText, 4, 2);
    grid->addWidget(m_checkStop, 4, 3);
    grid->addWidget(m_update, 5, 0, 1, 4);
    grid->addWidget(box, 6, 0, 1, 4);

    connect(m_checkStart, &QPushButton::clicked, this, [this] { OnCheckStart(); });
    connect(m_checkStop, &QPushButton::clicked, this, [this] { OnCheckStop(); });
    connect(m_update, &QPushButton::clicked, this, [this] { OnUpdateTemplate(); });
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

void CDlgRangeVerify::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The guard keeps label filling and the sense question to the first show, so later shows keep
    // the candidates and offsets.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
}

void CDlgRangeVerify::OnInitDialog() {
    m_name->setText(ToQString(m_axis.GetAxisName()));
    double upper = 0.0, lower = 0.0;
    m_axis.GetLimits(upper, lower);
    m_lower->setText(ToQString(fw::FormatShown("%.2f", lower)));
    m_upper->setText(ToQString(fw::FormatShown("%.2f", upper)));
    ShowOffsets();
    // Any answer other than 0 or 1 leaves the sense unset, and the checks then pass that unset
    // sense to the rules.
    if (m_axis.GetADS() == ADS_UNSET && m_question) {
        const int choice = m_question();
        if (choice == 0 || choice == 1)
            m_axis.SetADS(choice == 0 ? ADS_POSITIVE : ADS_NEGATIVE);
    }
}

void CDlgRangeVerify::ShowOffsets() {
    // Offsets are shown truncated to whole numbers through int.
    m_startOffset->setText(ToQString(fw::Format("%i", int(m_axis.GetStartOffset()))));
    m_stopOffset->setText(ToQString(fw::Format("%i", int(m_axis.GetStopOffset()))));
}

bool CDlgRangeVerify::Position(double& coordinate) const {
    tagCMMAXES position;
    // A missing controller and a position that is not reported as ready both give the same error
    // prompt and no coordinate.
    if (!m_cmm || m_cmm->GetPosition(position) != CMM_READY) {
        fw::Context().prompt->Ask("The CMM position could not be read.", "CMM Error", fw::MB_ICONEXCLAMATION,
                                  0);
        return false;
    }
    const float along[3] = {position.x, position.y, position.z};
    // The axis's AOM picks x, y or z of the position; a value outside 0 to 2 fails without any
    // prompt.
    const int aom = int(m_axis.GetAOM());
    if (aom < 0 || aom > 2)
        return false;
    coordinate = double(along[aom]);
    return true;
}

void CDlgRangeVerify::Show(QLabel* label, double candidate, unsigned offset) {
    label->setText(ToQString(fw::FormatShown("%.0f", candidate)));
    // Red marks a candidate above the offset the axis holds now, green one at or below it; for
    // example, 250 against an offset of 200 shows red.
    label->setStyleSheet(candidate > double(offset) ? "color: rgb(255, 0, 0);" : "color: rgb(0, 128, 0);");
    m_update->setEnabled(m_start >= 0.0 || m_stop >= 0.0);
}

void CDlgRangeVerify::OnCheckStart() {
    Check(true);
}

void CDlgRangeVerify::OnCheckStop() {
    Check(false);
}

void CDlgRangeVerify::Check(bool start) {
    double c = 0.0, upper = 0.0, lower = 0.0;
    if (!Position(c))
        return;
    m_axis.GetLimits(upper, lower);
    double candidate = 0.0;
    const char* message = nullptr;
    const int sense = int(m_axis.GetADS());
    const auto outcome = start ? CRangeVerifyRules::StartCandidate(c, sense, lower, upper, candidate, message)
                               : CRangeVerifyRules::StopCandidate(c, sense, lower, upper, candidate, message);
    // Only the wrong-side outcome tells the operator why; any other outcome without a candidate
    // returns silently and keeps the earlier candidate and label.
    if (outcome == CRangeVerifyRules::kWrongSide)
        fw::Context().prompt->Ask(message, "Warning", fw::MB_ICONEXCLAMATION, 0);
    if (outcome != CRangeVerifyRules::kCandidate)
        return;
    (start ? m_start : m_stop) = candidate;
    Show(start ? m_startText : m_stopText, candidate,
         start ? m_axis.GetStartOffset() : m_axis.GetStopOffset());
}

void CDlgRangeVerify::OnUpdateTemplate() {
    // A set candidate is truncated into the unsigned offset, for example 249.7 becomes 249; an
    // unset one leaves its offset as it was.
    if (m_start >= 0.0)
        m_axis.SetStartOffset(uint32_t(m_start));
    if (m_stop >= 0.0)
        m_axis.SetStopOffset(uint32_t(m_stop));
    ShowOffsets();
}
