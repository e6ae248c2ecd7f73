#include "widgets/MessageBoxPrompt.h"

#include "framework/qt/BusyCursor.h"
#include "widgets/DlgAbortableWait.h"
#include "widgets/DlgInput.h"
#include "widgets/DlgMessage.h"
#include "widgets/DlgMessageBox.h"

#include <QApplication>

namespace {

// The wait window the prompt hands out: the one-line window, closed with the object.
class MessageWait : public fw::WaitWindow {
public:
    MessageWait(const std::string& text, QWidget* parent) : m_dialog(text, parent) {}
    void SetText(const std::string& text) override {
        m_dialog.m_strMessage = text;
        m_dialog.Refresh();
    }

private:
    CDlgMessage m_dialog;
};

// The wait window with Abort; one whose owner took it along counts as aborted.
class AbortWait : public fw::AbortableWait {
public:
    AbortWait(const std::string& text, QWidget* parent) : m_dialog(new CDlgAbortableWait(text, parent)) {}
    ~AbortWait() override { delete m_dialog.data(); }
    void SetText(const std::string& text) override {
        if (m_dialog)
            m_dialog->SetText(text);
    }
    bool Pause(unsigned ms) override {
        // The operator needs the arrow to reach the button.
        const fw::qt::BusyCursor::Pause arrow;
        return !m_dialog || m_dialog->Pause(ms);
    }

private:
    QPointer<CDlgAbortableWait> m_dialog;
};

} // namespace

CMessageBoxPrompt::CMessageBoxPrompt(QWidget* mainWindow) : m_mainWindow(mainWindow) {}

CMessageBoxPrompt::~CMessageBoxPrompt() = default;

CDlgMessageBox* CMessageBoxPrompt::OpenBox() const {
    return m_open.data();
}

QWidget* CMessageBoxPrompt::Owner() const {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (!m_mainWindow)
        return nullptr;
    // The last active pop-up of the main window: a modal dialog above it, else the window itself.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return m_mainWindow;
}

int CMessageBoxPrompt::Ask(const std::string& text, const std::string& title, unsigned style,
                           unsigned helpId) {
    QWidget* owner = Owner();
    if (owner && text.empty())
        return 0;
    // On the heap: the owner may close while the box runs, and takes its children with it.
    QPointer<CDlgMessageBox> box = new CDlgMessageBox(owner, text, title, style, helpId);
    box->SetHelpHandler(m_helpHandler);
    // A box asked while another is open becomes the open one until it ends.
    const QPointer<CDlgMessageBox> outer = m_open;
    m_open = box;
    const int result = box->DoModal();
    m_open = outer;
    delete box.data();
    return result;
}

bool CMessageBoxPrompt::Input(const std::string& prompt, std::string& value) {
    QPointer<CDlgInput> dialog = new CDlgInput(Owner());
    dialog->m_strPrompt = prompt;
    dialog->m_strValue = value;
    const fw::qt::BusyCursor::Pause arrow;
    const bool ok = dialog->exec() == QDialog::Accepted && dialog;
    if (ok)
        value = dialog->m_strValue;
    delete dialog.data();
    return ok;
}

std::unique_ptr<fw::WaitWindow> CMessageBoxPrompt::ShowWait(const std::string& text) {
    return std::make_unique<MessageWait>(text, Owner());
}

std::unique_ptr<fw::AbortableWait> CMessageBoxPrompt::ShowAbortableWait(const std::string& text) {
    return std::make_unique<AbortWait>(text, Owner());
}
