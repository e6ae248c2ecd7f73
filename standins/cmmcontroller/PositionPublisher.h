#pragma once

#include "standins/cmmcontroller/MachinePositionFile.h"

#include <array>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace cmm_standin {

class CTrafficLog;

// Writes the machine's resting position into its file from a thread of its own, so that the
// controller's answers never wait on the disk: on a busy disk a create and rename can take seconds,
// longer than a driver waits for a status answer. Until the newest position handed over is in its
// file the controller reports its machine still moving, so a laser read after the controller said
// READY sees the machine where it stands.
class CPositionPublisher {
public:
    // writeDelayMs: each write takes at least that long, as on a busy disk (0: as fast as it goes).
    // The first position is written before the constructor returns.
    CPositionPublisher(CMachinePositionFile& file, const std::array<double, 4>& first, int writeDelayMs = 0,
                       CTrafficLog* log = nullptr);
    ~CPositionPublisher();
    CPositionPublisher(const CPositionPublisher&) = delete;
    CPositionPublisher& operator=(const CPositionPublisher&) = delete;

    // Hands the position over and returns at once; a position not yet written is replaced by it.
    void Publish(const std::array<double, 4>& position);
    // True once the newest position handed over has been written, or its write failed (which the
    // log tells): a controller waiting for a file that cannot be written would never be ready.
    bool InPlace();

private:
    void Run();
    bool Write(const std::array<double, 4>& position, std::string& error);

    CMachinePositionFile& m_file;
    const int m_writeDelayMs;
    CTrafficLog* m_log;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::array<double, 4> m_wanted{};
    unsigned long m_handedOver = 0;
    unsigned long m_done = 0;
    bool m_failureTold = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace cmm_standin
