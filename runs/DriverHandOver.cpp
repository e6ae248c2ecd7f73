#include "runs/DriverHandOver.h"

#include "cmm/CMMCtrl.h"
#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"
#include "framework/core/Format.h"
#include "instruments/Laser1D.h"
#include "instruments/ResultCodes.h"

#include <exception>

namespace {

std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

std::string LaserCause(CLaser1D* laser, int result) {
    const std::string cause = laser->GetErrorCause();
    return WithoutLineEnd(cause.empty() ? instr::ResultText(result) : cause);
}

} // namespace

CDriverHandOver::CDriverHandOver(CCMMCtrl* cmm, CLaser1D* laser) : m_cmm(cmm), m_laser(laser) {}

CDriverHandOver::~CDriverHandOver() {
    if (!m_taken)
        return;
    // The end message follows this on the worker's way out; a driver that throws here must not
    // take the program with it.
    try {
        Release();
    } catch (const std::exception& error) {
        if (fw::EventLog* log = fw::Context().eventLog)
            log->Write(std::string("Giving the run's drivers back failed: ") + error.what(), fw::kEventError,
                       0);
    } catch (...) {
        if (fw::EventLog* log = fw::Context().eventLog)
            log->Write("Giving the run's drivers back failed.", fw::kEventError, 0);
    }
}

void CDriverHandOver::Release() const {
    if (IsBound(m_laser) && m_laser->IsConnected())
        m_laser->Disconnect();
    if (IsBound(m_cmm) && m_cmm->IsConnected())
        m_cmm->Disconnect();
}

std::string CDriverHandOver::Take() {
    m_taken = true;
    if (IsBound(m_laser)) {
        if (m_laser->Connect() != instr::kSuccess)
            return kLaserReconnect;
        if (m_laser->Initialize() != instr::kSuccess)
            return kLaserInitialize;
    }
    if (!IsBound(m_cmm))
        return {};
    m_cmm->MarkErrorsRead();
    if (m_cmm->Connect(0) != CMM_ONLINE)
        return kCmmReconnect + m_cmm->GetLastError();
    return {};
}

void CDriverHandOver::GiveUp(CCMMCtrl* cmm, CLaser1D* laser) {
    if (IsBound(laser))
        laser->Disconnect();
    if (IsBound(cmm))
        cmm->Disconnect();
}

std::string CDriverHandOver::TakeBack(CCMMCtrl* cmm, CLaser1D* laser) {
    std::string told;
    if (IsBound(laser)) {
        int result = laser->Connect();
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
        if (cause.empty())
            cause = CCMMCtrl::StatusText(CMM_OFFLINE);
        told += (told.empty() ? "" : "\n\n") + fw::Format(kCmmNotBack, cause.c_str());
    }
    return told;
}

bool CDriverHandOver::IsBound(CCMMCtrl* cmm) {
    return cmm && !cmm->ThreadSafe();
}

bool CDriverHandOver::IsBound(CLaser1D* laser) {
    return laser && !laser->ThreadSafe();
}
