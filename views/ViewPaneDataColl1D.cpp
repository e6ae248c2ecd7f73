/*
 * Hosts a single reading gauge that Layout1d sizes to the pane and that OnFrameMessage drives from
 * the 1-D run messages. A run start keeps the message's data bits and fills the gauge's title row
 * from the axis for the lowest set bit. Each step update turns the step into a reading through
 * those same bits.
 */
#include "views/ViewPaneDataColl1D.h"

#include "document/AxisData.h"
#include "framework/core/Messages.h"
#include "runs/StepUpdate.h"
#include "views/DataCollGaugeStyle.h"
#include "widgets/QtRect.h"
#include "widgets/SensorCtrl.h"

CViewPaneDataColl1D::CViewPaneDataColl1D(COrvaneDoc& document, QWidget* parent)
    : QWidget(parent), m_document(document) {
    setObjectName("CViewPaneDataColl1D");
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // Control id 0 and the reading-only style mean there is no stability bar to feed.
    m_gauge = new CSensorCtrl(this, 0, CSensorModel::kReadingOnly);
    datacoll::StyleGauge(*m_gauge);
}

void CViewPaneDataColl1D::resizeEvent(QResizeEvent*) {
    const PixelRect r = CDataCollGauges::Layout1d(width(), height());
    m_gauge->setGeometry(ToQRect(r));
}

intptr_t CViewPaneDataColl1D::OnRunStart(const fw::Message& message) {
    const CAxisData* axis = fw::msg::Get<fw::msg::kRun1dStart>(message);
    if (!axis)
        return 1;
    // The bit mask arrives in lParam and is reused by every step update of the run.
    m_dataBits = unsigned(message.lParam);
    m_stableBits = 0;
    // Only the lowest set bit picks the row, so a mask with several bits shows the first type.
    datacoll::ApplyRow(*m_gauge, CDataCollGauges::Row1d(CDataCollGauges::LowestBit(m_dataBits), *axis));
    return 0;
}

intptr_t CViewPaneDataColl1D::OnStepUpdate(const fw::Message& message) {
    if (const tagSTEPUPDATE* update = fw::msg::Get<fw::msg::kRun1dStepUpdate>(message))
        m_gauge->SetReading(CDataCollGauges::Reading1d(m_dataBits, update->step), true);
    return 0;
}

intptr_t CViewPaneDataColl1D::OnFrameMessage(const fw::Message& message) {
    switch (message.id) {
    case fw::msg::kRun1dStart:
        return OnRunStart(message);
    case fw::msg::kRun1dStepUpdate:
        return OnStepUpdate(message);
    case fw::msg::kRun1dStability:
        // No 1-D run measures its stability; the message is taken and left alone.
        return fw::msg::Get<fw::msg::kRun1dStability>(message) ? 0 : 1;
    default:
        // Unknown messages return 0.
        return 0;
    }
}
