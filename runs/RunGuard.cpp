#include "runs/RunGuard.h"

#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"
#include "framework/core/Format.h"

#include <exception>

namespace {

void Fail(const std::function<void(const std::string&)>& stop, const char* what) {
    const std::string text = what && *what ? what : "An unknown error.";
    if (fw::EventLog* log = fw::Context().eventLog)
        log->Write("Data collection stopped by an error: " + text, fw::kEventError, 0);
    // The worker tells the window that the run is over whatever happens here; should telling the
    // operator fail too, there is nothing left to try on this thread.
    try {
        stop(fw::Format(CRunGuard::kStoppedText, text.c_str()));
    } catch (...) {
    }
}

} // namespace

unsigned CRunGuard::Run(const std::function<unsigned()>& work,
                        const std::function<void(const std::string& message)>& stop) {
    try {
        return work();
    } catch (const std::exception& error) {
        Fail(stop, error.what());
    } catch (...) {
        Fail(stop, nullptr);
    }
    return kFailed;
}
