#pragma once

#include "framework/core/MessageSink.h"
#include "framework/qt/CommandTarget.h"
#include "framework/qt/FrameSubscription.h"

#include <vector>

namespace fw::qt {

// A window that the main frame passes private messages and commands to: the current view, the
// data page of a calibration wizard, the single-axis measurement dialog. The frame passes it only
// the messages it subscribes to.
class FrameClient : public CommandTarget {
public:
    virtual intptr_t OnFrameMessage(const Message& message) { return 0; }
    // The messages this window takes from the frame while it is shown or open.
    virtual std::vector<FrameSubscription> FrameMessages() const { return {}; }
    // True while the window drives the CMM through a move (with its settling) that the program's
    // closing must not cut short: the frame asks about closing once it has ended.
    virtual bool MovesTheMachine() const { return false; }
};

} // namespace fw::qt
