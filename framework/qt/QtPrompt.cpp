/*
 * Makes the prompt's boxes usable from any thread by running every call on the thread that owns
 * m_receiver, blocking the caller until it returns. Wait windows are made there, then wrapped, so
 * that their text changes, their pauses and their destruction also run there. The wrappers hold a
 * reference to the QtPrompt, which must therefore outlive every wait it hands out.
 */
#include "framework/qt/QtPrompt.h"

#include <QMetaObject>
#include <QThread>

namespace fw::qt {

namespace {

// A wait window made on the user-interface thread, changed and closed there too.
class MarshalledWait : public WaitWindow {
public:
    MarshalledWait(QtPrompt& prompt, std::unique_ptr<WaitWindow> inner)
        : m_prompt(prompt), m_inner(std::move(inner)) {}
    ~MarshalledWait() override {
        // The inner window is destroyed on the user-interface thread as well, not on the thread
        // that drops the wrapper.
        m_prompt.OnUiThread([this] { m_inner.reset(); });
    }
    void SetText(const std::string& text) override {
        // Capturing text by reference is sound because OnUiThread returns only after the call has
        // run.
        m_prompt.OnUiThread([this, &text] {
            if (m_inner)
                m_inner->SetText(text);
        });
    }

private:
    QtPrompt& m_prompt;
    std::unique_ptr<WaitWindow> m_inner;
};

class MarshalledAbortableWait : public AbortableWait {
public:
    MarshalledAbortableWait(QtPrompt& prompt, std::unique_ptr<AbortableWait> inner)
        : m_prompt(prompt), m_inner(std::move(inner)) {}
    ~MarshalledAbortableWait() override {
        m_prompt.OnUiThread([this] { m_inner.reset(); });
    }
    void SetText(const std::string& text) override {
        m_prompt.OnUiThread([this, &text] {
            if (m_inner)
                m_inner->SetText(text);
        });
    }
    bool Pause(unsigned ms) override {
        bool aborted = false;
        // A null inner window counts as not aborted, so the pause returns false at once.
        m_prompt.OnUiThread([&] { aborted = m_inner && m_inner->Pause(ms); });
        return aborted;
    }

private:
    QtPrompt& m_prompt;
    std::unique_ptr<AbortableWait> m_inner;
};

} // namespace

QtPrompt::QtPrompt(Prompt& box) : m_box(box) {}

// On the owning thread f runs directly. Queueing a blocking call there would wait on itself.
void QtPrompt::OnUiThread(const std::function<void()>& f) {
    if (QThread::currentThread() == m_receiver.thread())
        f();
    else
        QMetaObject::invokeMethod(&m_receiver, f, Qt::BlockingQueuedConnection);
}

int QtPrompt::Ask(const std::string& text, const std::string& title, unsigned style, unsigned helpId) {
    int result = 0;
    OnUiThread([&] { result = m_box.Ask(text, title, style, helpId); });
    return result;
}

bool QtPrompt::Input(const std::string& prompt, std::string& value) {
    bool result = false;
    OnUiThread([&] { result = m_box.Input(prompt, value); });
    return result;
}

std::unique_ptr<WaitWindow> QtPrompt::ShowWait(const std::string& text) {
    std::unique_ptr<WaitWindow> inner;
    OnUiThread([&] { inner = m_box.ShowWait(text); });
    // A null inner window from the box is wrapped all the same, and its SetText calls then do
    // nothing.
    return std::make_unique<MarshalledWait>(*this, std::move(inner));
}

std::unique_ptr<AbortableWait> QtPrompt::ShowAbortableWait(const std::string& text) {
    std::unique_ptr<AbortableWait> inner;
    OnUiThread([&] { inner = m_box.ShowAbortableWait(text); });
    return std::make_unique<MarshalledAbortableWait>(*this, std::move(inner));
}

} // namespace fw::qt
