#include "standins/cmmcontroller/KavorController.h"

#include <chrono>

namespace cmm_standin {

CKavorController::CKavorController() {
    AnswerAsKavor();
    m_thread = std::thread([this] { Run(); });
}

CKavorController::~CKavorController() {
    m_stop = true;
    m_thread.join();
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
        const std::string got = m_line.Receive(1, 10);
        if (got.empty()) {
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
        const std::string bytes = Answer(*command);
        if (bytes.empty())
            continue;
        if (int delay = m_delayMs.load(); delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        Send(bytes);
    }
}

} // namespace cmm_standin
