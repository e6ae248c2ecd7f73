#pragma once

#include "document/AxisData.h"
#include "document/CmmCalibrationTemplate.h"
#include "framework/core/MessageSink.h"

#include <cstdint>

// What the 6-D alignment start (0x550) carries from the 6-D data page to the 6-D laser view:
// copies of the calibration template and of the axis to align. The finish (0x551) carries the
// aligned copy of the axis back, with the sense and alignment axis the alignment found.
struct CAlign6dRequest {
    CCmmCalibrationTemplate calTemplate;
    CAxisData axis;
};

// wParam of an alignment abort (0x552) that the data page sends when it goes while the alignment
// runs: the main frame passes it to the 6-D laser view, which ends the alignment.
inline constexpr intptr_t kAlign6dAbortByOwner = 1;

// Whether an alignment abort is the data page's own (the page goes) or the alignment's.
inline bool IsAlign6dAbortByOwner(const fw::Message& message) {
    return message.wParam == kAlign6dAbortByOwner;
}
inline bool IsAlign6dAbortOfAlignment(const fw::Message& message) {
    return !IsAlign6dAbortByOwner(message);
}
