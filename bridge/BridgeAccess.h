#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

// What the bridge's forms read from the bridge object: its position and its travel limits. The
// forms may run on another thread than the bridge; the calls are carried to the bridge's thread.
class BridgeAccess {
public:
    virtual ~BridgeAccess() = default;

    // The bridge's status; the outputs are set only on success (0).
    virtual int32_t ReadPosition(double& x, double& y, double& z) = 0;
    // X plus, Y plus, Z plus, X minus, Y minus, Z minus.
    virtual int32_t ReadLimits(std::array<double, 6>& limits) = 0;
    // On the bridge's thread: starts the forms' work on their thread with start, then serves the
    // forms' reads until done is set.
    virtual void ServeUntil(const std::function<void()>& start, const std::atomic<bool>& done) = 0;
};
