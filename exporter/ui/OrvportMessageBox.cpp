/*
 * Implements the framework prompt for Orvport with Qt. Ask builds a message box from the style
 * bits and maps the clicked button back to its numeric id. Input uses a line-edit dialog, and
 * ShowWait returns a frameless label that stays up while its owner holds it.
 */
#include "exporter/ui/OrvportMessageBox.h"

#include "framework/core/MessageBoxStyle.h"
#include "framework/qt/QtText.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace {

QMessageBox::Icon IconOf(unsigned style) {
    // Only the icon bits of the style are compared; an unknown icon shows none.
    switch (style & fw::MB_ICONMASK) {
    case fw::MB_ICONHAND:
        return QMessageBox::Critical;
    case fw::MB_ICONQUESTION:
        return QMessageBox::Question;
    case fw::MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case fw::MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QString ButtonText(int id) {
    switch (id) {
    case fw::IDOK:
        return "OK";
    case fw::IDCANCEL:
        return "Cancel";
    case fw::IDABORT:
        return "&Abort";
    case fw::IDRETRY:
        return "&Retry";
    case fw::IDIGNORE:
        return "&Ignore";
    case fw::IDYES:
        return "&Yes";
    case fw::IDNO:
        return "&No";
    case fw::IDTRYAGAIN:
        return "&Try Again";
    case fw::IDCONTINUE:
        return "&Continue";
    case fw::IDHELP:
        return "Help";
    default:
        // An id without a known caption is shown as its number.
        return QString::number(id);
    }
}

// A frameless label window that shows while the returned pointer lives.
class LabelWait : public fw::WaitWindow {
public:
    explicit LabelWait(const std::string& text) {
        m_label.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        SetText(text);
        m_label.show();
    }
    void SetText(const std::string& text) override {
        m_label.setText(fw::qt::ToQString(text));
        // Processes pending events so the new text paints even while the caller keeps the thread
        // busy.
        QApplication::processEvents();
    }

private:
    QLabel m_label;
};

} // namespace

int COrvportMessageBox::Ask(const std::string& text, const std::string& title, unsigned style, unsigned) {
    QMessageBox box(IconOf(style), fw::qt::ToQString(title.empty() ? std::string(kTitle) : title),
                    fw::qt::ToQString(text));
    box.setWindowFlags(WindowFlags());
    std::map<QAbstractButton*, int> ids;
    for (int id : fw::MessageBoxButtons(style)) {
        // Every button uses ActionRole, so the box gives none a meaning of its own; the map
        // records which id each stands for.
        QPushButton* button = box.addButton(ButtonText(id), QMessageBox::ActionRole);
        ids[button] = id;
        if (id == fw::MessageBoxDefaultButton(style))
            box.setDefaultButton(button);
        if (id == fw::MessageBoxCancelButton(style))
            box.setEscapeButton(button);
    }
    box.exec();
    const auto it = ids.find(box.clickedButton());
    // Closed without a button: the box's Escape answer.
    if (it == ids.end()) {
        const int cancel = fw::MessageBoxCancelButton(style);
        // When the style has no cancel button (a negative id), the default button is the answer.
        return cancel >= 0 ? cancel : fw::MessageBoxDefaultButton(style);
    }
    return it->second;
}

bool COrvportMessageBox::Input(const std::string& prompt, std::string& value) {
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, kTitle, fw::qt::ToQString(prompt), QLineEdit::Normal,
                                               fw::qt::ToQString(value), &ok);
    // The value changes only when the operator accepted; on cancel it keeps what was passed in.
    if (ok)
        value = fw::qt::FromQString(text);
    return ok;
}

std::unique_ptr<fw::WaitWindow> COrvportMessageBox::ShowWait(const std::string& text) {
    return std::make_unique<LabelWait>(text);
}
