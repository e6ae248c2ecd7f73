/*
 * Keeps six gauges, one per error type, indexed by data type and laid out by Layout6d. A run start
 * sets each gauge's title, unit, hiding value and stability bar, and blanks the gauges that the
 * start marks. Step updates set all six readings from the step and m_rollFactor. Stability
 * messages show or hide each gauge's target according to its bit in lParam. Clicking a gauge makes
 * its type the document's displayed one and broadcasts kRun6dDataType.
 */
#include "views/ViewPaneDataColl6D.h"

#include "document/AxisData.h"
#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"
#include "framework/core/Messages.h"
#include "runs/StepUpdate.h"
#include "views/DataCollGaugeStyle.h"
#include "widgets/QtRect.h"
#include "widgets/SensorCtrl.h"

CViewPaneDataColl6D::CViewPaneDataColl6D(COrvaneDoc& document, QWidget* parent)
    : QWidget(parent), m_document(document) {
    setObjectName("CViewPaneDataColl6D");
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // The high-speed parameters of the calibration template choose reading-only gauges. Otherwise
    // each gauge carries a stability bar.
    const unsigned style = document.GetCalTemplate().IsHighSpeedParmsUsed() ? CSensorModel::kReadingOnly
                                                                            : CSensorModel::kStabilityBar;
    for (int t = 0; t < kNoOfDataTypes; ++t) {
        // The control id is the type plus kFirst6dGaugeId, so OnGaugeClicked recovers the type by
        // subtraction. For example, the gauge at kFirst6dGaugeId + 2 is type 2.
        auto* gauge = new CSensorCtrl(this, CDataCollGauges::kFirst6dGaugeId + t, style);
        datacoll::StyleGauge(*gauge);
        connect(gauge, &CSensorCtrl::Notify, this, [this](int id, int notification, CSensorCtrl*) {
            if (notification == CSensorCtrl::kClicked)
                OnGaugeClicked(id);
        });
        m_gauges[size_t(t)] = gauge;
    }
}

void CViewPaneDataColl6D::resizeEvent(QResizeEvent*) {
    const auto rects = CDataCollGauges::Layout6d(width(), height());
    for (size_t i = 0; i < rects.size(); ++i)
        m_gauges[i]->setGeometry(ToQRect(rects[i]));
}

void CViewPaneDataColl6D::OnGaugeClicked(int controlId) {
    const int type = controlId - CDataCollGauges::kFirst6dGaugeId;
    // Ids outside the six gauges are ignored, so the document is untouched.
    if (type < 0 || type >= kNoOfDataTypes)
        return;
    m_document.SetDisplayDataType(type);
    m_document.UpdateAllViews(hint::kRun6dDataType);
}

intptr_t CViewPaneDataColl6D::OnRunStart(const fw::Message& message) {
    const CAxisData* axis = fw::msg::Get<fw::msg::kRun6dStart>(message);
    if (!axis)
        return 1;
    m_stableBits = 0;
    // StartOf6d receives the axis along with m_rollFactor and m_rollText, which later readings
    // also use.
    const CDataCollGauges::Start6d start = CDataCollGauges::StartOf6d(*axis, m_rollFactor, m_rollText);
    for (size_t t = 0; t < m_gauges.size(); ++t) {
        CSensorCtrl& gauge = *m_gauges[t];
        const CDataCollGauges::Row& row = start.rows[t];
        gauge.SetTitle(row.title, row.unit);
        gauge.SetDataHiding(true, row.hiding);
        // A blank gauge reads its own no-value, so it stays empty.
        if (start.blanked[t]) {
            // The gauge's reading is set to its own hiding value, and its bar collapses to zero
            // width.
            gauge.SetReading(row.hiding, true);
            gauge.SetStabilityBar(0.0, 0.0);
        } else {
            // The bar is symmetric around zero. For example, a barHalf of 5 spans -5 to 5.
            gauge.SetStabilityBar(-row.barHalf, row.barHalf);
        }
    }
    return 0;
}

intptr_t CViewPaneDataColl6D::OnStepUpdate(const fw::Message& message) {
    const tagSTEPUPDATE* update = fw::msg::Get<fw::msg::kRun6dStepUpdate>(message);
    // A step update without its data is ignored and still returns 0, unlike start and stability
    // messages.
    if (!update)
        return 0;
    for (int t = 0; t < kNoOfDataTypes; ++t)
        m_gauges[size_t(t)]->SetReading(CDataCollGauges::Reading6d(t, update->step, m_rollFactor), true);
    return 0;
}

intptr_t CViewPaneDataColl6D::OnStability(const fw::Message& message) {
    const CStepData* step = fw::msg::Get<fw::msg::kRun6dStability>(message);
    if (!step)
        return 1;
    // lParam holds one stability bit per type. Types whose bit is clear have their target hidden.
    m_stableBits = unsigned(message.lParam);
    // The step holds the deviations in stored units, those of the stability bars.
    for (int t = 0; t < kNoOfDataTypes; ++t) {
        if (m_stableBits & CDataCollGauges::StabilityBit(t))
            m_gauges[size_t(t)]->SetStability(step->GetData(t));
        else
            m_gauges[size_t(t)]->HideStabilityTarget();
    }
    return 0;
}

intptr_t CViewPaneDataColl6D::OnFrameMessage(const fw::Message& message) {
    switch (message.id) {
    case fw::msg::kRun6dStart:
        return OnRunStart(message);
    case fw::msg::kRun6dStepUpdate:
        return OnStepUpdate(message);
    case fw::msg::kRun6dStability:
        return OnStability(message);
    default:
        return 0;
    }
}
