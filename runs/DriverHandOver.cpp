/*
 * Moves drivers that only their connecting thread may call between the window thread and a run's
 * worker. GiveUp disconnects them on the window thread, Take connects them on the worker, Release
 * (also run by the destructor) disconnects them there again, and TakeBack reconnects them on the
 * window thread after the join. Drivers whose ThreadSafe answers true are not bound and are left
 * untouched throughout. m_taken makes Release act once, and only after Take.
 */
#include "runs/DriverHandOver.h"

#include "cmm/CMMCtrl.h"
#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"
#include "framework/core/Format.h"
#include "framework/core/StringTable.h"
#include "instruments/Laser1D.h"
#include "instruments/ResultCodes.h"
#include "resources/StringIds.h"

#include <exception>

namespace {

std::string WithoutLineEnd(std::string text) {
    // Only trailing newlines go, so a cause fits between the blank lines of the message templates.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

std::string LaserCause(CLaser1D* laser, int result) {
    // The laser's own cause wins; the text for the result code is used only when the laser gives
    // none.
    const std::string cause = laser->GetErrorCause();
    return WithoutLineEnd(cause.empty() ? instr::ResultText(result) : cause);
}

} // namespace

CDriverHandOver::CDriverHandOver(CCMMCtrl* cmm, CLaser1D* laser) : m_cmm(cmm), m_laser(laser) {}

CDriverHandOver::~CDriverHandOver() {
    Release();
}

std::string CDriverHandOver::Release() {
    if (!m_taken)
        return {};
    // Cleared first, so the destructor after an explicit Release does nothing more.
    m_taken = false;
    std::string told;
    const auto giveUp = [&told](unsigned textId, bool bound, auto&& disconnect) {
        if (!bound)
            return;
        // The end message follows this on the worker's way out; a driver that throws here must not
        // take the program with it, nor keep the next driver from being given up.
        std::string cause;
        try {
            disconnect();
            return;
        } catch (const std::exception& error) {
            cause = error.what();
        } catch (...) {
        }
        // A thrown object that is no std::exception leaves cause empty and gets this generic text.
        if (cause.empty())
            cause = "An unknown error.";
        const std::string text = fw::Format(fw::LoadString(textId).c_str(), cause.c_str());
        if (fw::EventLog* log = fw::Context().eventLog)
            log->Write(text, fw::kEventError, 0);
        // Causes are joined by a blank line; the first gets no leading separator.
        told += (told.empty() ? "" : "\n\n") + text;
    };
    giveUp(ids::kStrLaserNotGivenUp, IsBound(m_laser), [this] {
        if (m_laser->IsConnected())
            m_laser->Disconnect();
    });
    giveUp(ids::kStrCmmNotGivenUp, IsBound(m_cmm), [this] {
        if (m_cmm->IsConnected())
            m_cmm->Disconnect();
    });
    return told;
}

std::string CDriverHandOver::Take() {
    // Set before connecting, so a Take that fails part-way still lets Release give up whatever it
    // tried.
    m_taken = true;
    if (IsBound(m_laser)) {
        // A laser that fails ends Take before the CMM is tried.
        if (m_laser->Connect() != instr::kSuccess)
            return kLaserReconnect;
        if (m_laser->Initialize() != instr::kSuccess)
            return kLaserInitialize;
    }
    if (!IsBound(m_cmm))
        return {};
    // So that GetLastError tells only what this connect reports.
    m_cmm->MarkErrorsRead();
    if (m_cmm->Connect(0) != CMM_ONLINE)
        return kCmmReconnect + m_cmm->GetLastError();
    return {};
}

void CDriverHandOver::GiveUp(CCMMCtrl* cmm, CLaser1D* laser) {
    // Unlike Release, disconnects without asking whether the driver is connected.
    if (IsBound(laser))
        laser->Disconnect();
    if (IsBound(cmm))
        cmm->Disconnect();
}

std::string CDriverHandOver::TakeBack(CCMMCtrl* cmm, CLaser1D* laser) {
    std::string told;
    if (IsBound(laser)) {
        int result = laser->Connect();
        // Initialize runs only after a successful connect; the first failing result names the
        // cause.
        if (result == instr::kSuccess)
            result = laser->Initialize();
        if (result != instr::kSuccess)
            told += fw::Format(kLaserNotBack, LaserCause(laser, result).c_str());
    }
    if (!IsBound(cmm))
        return told;
    cmm->MarkErrorsRead();
    if (cmm->Connect(0) != CMM_ONLINE) {
        std::string cause = WithoutLineEnd(cmm->GetLastError());
        // An empty CMM error is replaced by the offline status text, so the message never shows a
        // blank cause.
        if (cause.empty())
            cause = CCMMCtrl::StatusText(CMM_OFFLINE);
        told += (told.empty() ? "" : "\n\n") + fw::Format(kCmmNotBack, cause.c_str());
    }
    return told;
}

bool CDriverHandOver::IsBound(CCMMCtrl* cmm) {
    // Bound means present and not callable from any thread; a null driver is never bound.
    return cmm && !cmm->ThreadSafe();
}

bool CDriverHandOver::IsBound(CLaser1D* laser) {
    return laser && !laser->ThreadSafe();
}
