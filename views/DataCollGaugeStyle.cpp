/*
 * Sets up one gauge in two steps: StyleGauge gives it the look all data-collection gauges share,
 * and ApplyRow then sets the title, unit, hidden no-value reading and stability bar that one row
 * carries.
 */
#include "views/DataCollGaugeStyle.h"

#include "widgets/SensorCtrl.h"

namespace datacoll {

void StyleGauge(CSensorCtrl& gauge) {
    gauge.SetRange(-1.0, 1.0, false);
    gauge.SetAccuracy(1, 0);
    gauge.SetBkColor(Rgb{255, 255, 255});
    gauge.SetControlsColor(Rgb{0, 0, 0});
    gauge.SetStabilityWndColor(Rgb{192, 192, 192});
    gauge.SetRangeColor(Rgb{0, 0, 0}, Rgb{0, 255, 0});
}

void ApplyRow(CSensorCtrl& gauge, const CDataCollGauges::Row& row) {
    gauge.SetTitle(row.title, row.unit);
    gauge.SetDataHiding(true, row.hiding);
    gauge.SetStabilityBar(-row.barHalf, row.barHalf);
}

} // namespace datacoll
