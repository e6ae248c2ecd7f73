#pragma once

#include "views/DataCollGauges.h"

class CSensorCtrl;

// The look the data-collection gauges share, and a gauge set up for one row.
namespace datacoll {

// Range ±1, decimals (1, 0), white background, black controls, grey stability window, black and
// green range colours.
void StyleGauge(CSensorCtrl& gauge);
// Title, unit, the no-value reading hidden and the stability bar of the row.
void ApplyRow(CSensorCtrl& gauge, const CDataCollGauges::Row& row);

} // namespace datacoll
