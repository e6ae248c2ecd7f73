#include "framework/qt/BackgroundCalls.h"

#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"

#include <QMetaObject>

#include <exception>
#include <string>

namespace fw::qt {

namespace {

void LogEscaped(const char* what) {
    if (fw::EventLog* log = fw::Context().eventLog)
        log->Write(std::string("Work off the window thread was stopped by an error: ") + what,
                   fw::kEventError, 0);
}

} // namespace

BackgroundCalls::~BackgroundCalls() {
    std::map<int, std::thread> running;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        running.swap(m_threads);
    }
    // A thread that ends now posts its result to this object, which drops it as it goes.
    for (auto& [id, thread] : running)
        thread.join();
}

void BackgroundCalls::Run(std::function<Result()> work) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    const int id = ++m_next;
    m_threads.emplace(id, std::thread([this, id, work = std::move(work)] {
                          Result result;
                          // The work reports its own failures; one that escapes hands nothing back.
                          try {
                              result = work();
                          } catch (const std::exception& error) {
                              LogEscaped(error.what());
                          } catch (...) {
                              LogEscaped("an unknown error");
                          }
                          QMetaObject::invokeMethod(
                              this, [this, id, result] { Finished(id, result); }, Qt::QueuedConnection);
                      }));
}

bool BackgroundCalls::Busy() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return !m_threads.empty();
}

void BackgroundCalls::Finished(int id, const Result& result) {
    std::thread done;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_threads.find(id);
        if (it != m_threads.end()) {
            done = std::move(it->second);
            m_threads.erase(it);
        }
    }
    // The thread has handed its result over and ends at once.
    if (done.joinable())
        done.join();
    if (result)
        result();
}

} // namespace fw::qt
