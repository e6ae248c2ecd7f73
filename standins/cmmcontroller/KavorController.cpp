/*
 * Runs a Kavor controller model on its own thread over a pseudo-terminal line. The thread reads
 * one byte at a time, turns bytes into commands, and gets the answer under the machine lock. It
 * then waits while replies are held, sleeps for any reply delay, and delivers through the session
 * under the send lock. The destructor sets the stop flag and releases any hold before joining, so
 * a thread parked on a held reply can finish.
 */
#include "standins/cmmcontroller/KavorController.h"

#include <chrono>

namespace cmm_standin {

CKavorController::CKavorController() {
    AnswerAsKavor();
    // The thread starts only once the standing replies are in place, and it uses the members for
    // the object's whole lifetime.
    m_thread = std::thread([this] { Run(); });
}

CKavorController::~CKavorController() {
    m_stop = true;
    // Wakes a thread blocked on m_holdChanged; its wait predicate also checks m_stop.
    HoldReplies(false);
    m_thread.join();
}

void CKavorController::UseMachine(CMachineModel& machine, const std::string& folder) {
    std::lock_guard lock(m_machineMutex);
    m_model = &machine;
    m_machine = std::make_unique<CKavorMachine>(machine, folder);
    SetMachine(m_machine.get());
}

void CKavorController::HoldReplies(bool hold) {
    {
        std::lock_guard lock(m_holdMutex);
        m_hold = hold;
    }
    m_holdChanged.notify_all();
}

void CKavorController::SendUnasked(const std::string& bytes) {
    Send(bytes);
}

void CKavorController::Send(const std::string& bytes) {
    std::lock_guard lock(m_sendMutex);
    m_line.Send(bytes);
}

void CKavorController::Run() {
    while (!m_stop) {
        // Waits at most 10 ms per byte, so m_stop and unsolicited servo errors are looked at about
        // that often.
        const std::string got = m_line.Receive(1, 10);
        std::unique_lock machineLock(m_machineMutex);
        if (got.empty()) {
            // A servo error is reported the moment it happens, not only when asked.
            if (m_machine)
                if (const std::string report = m_machine->Unsolicited(); !report.empty()) {
                    std::lock_guard lock(m_sendMutex);
                    m_session.SendUnasked(report);
                }
            machineLock.unlock();
            // Until the port opens the line, the master side reports a hang-up at once.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const char c = got[0];
        if (c == 0x11 || c == 0x13) {
            NoteRaw(c); // flow control of the line, not data
            continue;
        }
        const std::optional<std::string> command = Take(c);
        if (!command)
            continue;
        const CLineFaults::Fault fault = m_session.Take(*command);
        // A planned machine error makes the model fail its next move before the command is
        // answered, so a move command taken now is the one that fails.
        if (fault.kind == CLineFaults::Kind::kMachineError && m_model)
            m_model->FailNextMove();
        const std::string bytes = Answer(*command);
        // Released before the hold wait and the delay, so UseMachine and the idle error check are
        // not blocked by a held or late reply.
        machineLock.unlock();
        {
            std::unique_lock hold(m_holdMutex);
            m_holdChanged.wait(hold, [this] { return !m_hold || m_stop; });
        }
        if (int delay = m_delayMs.load(); delay > 0 && !bytes.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        std::lock_guard lock(m_sendMutex);
        // Only a command ended by CR gives the session a callback that feeds a line-end byte back
        // through Take.
        if (c == '\r')
            m_session.Deliver(fault, bytes, [this](char lineEnd) { Take(lineEnd); });
        else
            m_session.Deliver(fault, bytes);
    }
}

} // namespace cmm_standin
