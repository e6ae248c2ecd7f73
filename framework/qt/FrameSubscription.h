#pragma once

#include "framework/core/MessageSink.h"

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

// Whether a window with these subscriptions takes the message.
inline bool Takes(const std::vector<FrameSubscription>& subscriptions, const Message& message) {
    for (const FrameSubscription& s : subscriptions)
        if (s.Takes(message))
            return true;
    return false;
}

} // namespace fw::qt
