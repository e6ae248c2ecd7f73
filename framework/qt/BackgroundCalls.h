#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace fw::qt {

// Work of the user-interface thread that waits on something outside the program for seconds (a
// mail program handing a notice on): it runs on a thread of its own, so the windows neither freeze
// nor report an outcome before it is known, and what it gives back runs on the user-interface
// thread. When the object goes it waits for the work under way (each bounded by its own time
// limit); a result that would come after that is dropped.
class BackgroundCalls : public QObject {
public:
    // The work's result: what is to be done with it on the user-interface thread.
    using Result = std::function<void()>;

    BackgroundCalls() = default;
    ~BackgroundCalls() override;
    BackgroundCalls(const BackgroundCalls&) = delete;
    BackgroundCalls& operator=(const BackgroundCalls&) = delete;

    // Returns at once.
    void Run(std::function<Result()> work);
    // Whether work is under way or its result is still to be handed over.
    bool Busy() const;

private:
    void Finished(int id, const Result& result);

    mutable std::mutex m_mutex;
    std::map<int, std::thread> m_threads;
    int m_next = 0;
};

} // namespace fw::qt
