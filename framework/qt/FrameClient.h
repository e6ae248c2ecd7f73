#pragma once

#include "framework/core/MessageSink.h"
#include "framework/qt/CommandTarget.h"

namespace fw::qt {

// A window that the main frame forwards private messages and commands to: the current view, the
// data page of a calibration wizard, the single-axis measurement dialog.
class FrameClient : public CommandTarget {
public:
    virtual intptr_t OnFrameMessage(const Message& message) { return 0; }
};

} // namespace fw::qt
