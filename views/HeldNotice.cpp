/*
 * Installs itself as the application context's prompt on construction and puts back the prompt it
 * replaced on destruction, so nested instances must end in reverse order. Plain OK notices are
 * held, and only the first is kept; every other request goes to the replaced prompt, with defaults
 * when there was none.
 */
#include "views/HeldNotice.h"

#include "framework/core/AppContext.h"
#include "framework/core/MessageBoxStyle.h"

CHeldNotice::CHeldNotice() : m_previous(fw::Context().prompt) {
    fw::Context().prompt = this;
}

CHeldNotice::~CHeldNotice() {
    fw::Context().prompt = m_previous;
}

int CHeldNotice::Ask(const std::string& text, const std::string& title, unsigned style, unsigned helpId) {
    if ((style & fw::MB_TYPEMASK) != fw::MB_OK)
        return m_previous ? m_previous->Ask(text, title, style, helpId) : fw::IDOK;
    if (m_text.empty()) {
        m_text = text;
        m_style = style;
    }
    return fw::IDOK;
}

bool CHeldNotice::Input(const std::string& prompt, std::string& value) {
    return m_previous && m_previous->Input(prompt, value);
}

std::unique_ptr<fw::WaitWindow> CHeldNotice::ShowWait(const std::string& text) {
    return m_previous ? m_previous->ShowWait(text) : nullptr;
}

std::unique_ptr<fw::AbortableWait> CHeldNotice::ShowAbortableWait(const std::string& text) {
    return m_previous ? m_previous->ShowAbortableWait(text) : fw::Prompt::ShowAbortableWait(text);
}
