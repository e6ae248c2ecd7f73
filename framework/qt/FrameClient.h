#pragma once

#include "framework/core/MessageSink.h"
#include "framework/qt/CommandTarget.h"

#include <cstdint>
#include <vector>

namespace fw::qt {

// A message a window takes from the main frame: its id and, when set, the test the message must
// pass (some ids mean different things to different windows by their parameters).
struct FrameSubscription {
    uint32_t id = 0;
    bool (*accepts)(const Message& message) = nullptr;

    bool Takes(const Message& message) const { return message.id == id && (!accepts || accepts(message)); }
};

// A window that the main frame passes private messages and commands to: the current view, the
// data page of a calibration wizard, the single-axis measurement dialog. The frame passes it only
// the messages it subscribes to.
class FrameClient : public CommandTarget {
public:
    virtual intptr_t OnFrameMessage(const Message& message) { return 0; }
    // The messages this window takes from the frame while it is shown or open.
    virtual std::vector<FrameSubscription> FrameMessages() const { return {}; }
};

// Whether a window with these subscriptions takes the message.
inline bool Takes(const std::vector<FrameSubscription>& subscriptions, const Message& message) {
    for (const FrameSubscription& s : subscriptions)
        if (s.Takes(message))
            return true;
    return false;
}

} // namespace fw::qt
