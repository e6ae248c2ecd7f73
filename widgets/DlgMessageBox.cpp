#include "widgets/DlgMessageBox.h"

#include "framework/core/AppContext.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "framework/core/StringTable.h"
#include "framework/qt/BusyCursor.h"
#include "framework/qt/QtText.h"
#include "widgets/DialogUnits.h"
#include "widgets/MessageBoxLayout.h"
#include "widgets/QtRect.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

using fw::qt::ToQString;

namespace {

constexpr int kTimerMs = 1000;

QIcon IconOfStyle(const QStyle* style, unsigned bits) {
    switch (bits & fw::MB_ICONMASK) {
    case fw::MB_ICONHAND:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case fw::MB_ICONQUESTION:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case fw::MB_ICONEXCLAMATION:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case fw::MB_ICONINFORMATION:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    default:
        return {};
    }
}

bool IsEnter(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Esc, and Ctrl+Break (which keyboards deliver as Cancel or as Ctrl+Pause).
bool IsCancelKey(const QKeyEvent* e) {
    return e->key() == Qt::Key_Escape || e->key() == Qt::Key_Cancel ||
           (e->key() == Qt::Key_Pause && (e->modifiers() & Qt::ControlModifier));
}

CMessageBoxLayout::Size SizeOf(const QSize& s) {
    return {s.width(), s.height()};
}

} // namespace

CDlgMessageBox::CDlgMessageBox(QWidget* parent, const std::string& text, const std::string& title,
                               unsigned style, unsigned helpId)
    : QDialog(parent), m_style(style), m_helpId(helpId) {
    SetMessage(text);
    SetTitle(title);
}

CDlgMessageBox::CDlgMessageBox(QWidget* parent, unsigned textId, unsigned titleId, unsigned style,
                               unsigned helpId)
    : QDialog(parent), m_style(style), m_helpId(helpId) {
    SetMessage(textId);
    SetTitle(titleId);
}

CDlgMessageBox::~CDlgMessageBox() = default;

void CDlgMessageBox::SetMessage(const std::string& text) {
    m_text = CMessageBoxRules::ShownText(text);
}

void CDlgMessageBox::SetMessage(unsigned textId) {
    SetMessage(fw::LoadString(textId));
}

void CDlgMessageBox::SetTitle(const std::string& title) {
    m_title = CMessageBoxRules::ShownTitle(title);
}

void CDlgMessageBox::SetTitle(unsigned titleId) {
    SetTitle(titleId == 0 ? std::string() : fw::LoadString(titleId));
}

void CDlgMessageBox::SetTimeout(unsigned seconds, bool disableButtons) {
    m_timeoutSeconds = seconds;
    m_timeoutDisables = disableButtons;
}

int CDlgMessageBox::DoModal() {
    const CMessageBoxRules rules(m_style);
    if (const auto answer = rules.RememberedAnswer(*fw::Context().settings, m_text, m_helpId))
        return *answer;
    const fw::qt::BusyCursor::Pause arrow;
    return exec();
}

void CDlgMessageBox::EndDialog(int result) {
    if (m_timer)
        m_timer->stop();
    if (m_check && m_check->isChecked())
        CMessageBoxRules::StoreAnswer(*fw::Context().settings, m_text, m_helpId, result);
    done(result);
}

bool CDlgMessageBox::OnMessage(uint32_t message) {
    if (message == fw::msg::kMsgBoxNextButton)
        NextButton();
    else if (message == fw::msg::kMsgBoxPressDefault)
        PressDefault();
    else
        return false;
    return true;
}

void CDlgMessageBox::NextButton() {
    // A box that may not be answered yet ignores the jog box as it ignores the keyboard.
    if (!m_built || Locked() || m_buttons.empty())
        return;
    SetDefaultIndex((m_default + 1) % m_buttons.size());
    m_buttons[m_default]->setFocus();
}

void CDlgMessageBox::PressDefault() {
    if (!m_built || Locked())
        return;
    EndDialog(DefaultButtonId());
}

QPushButton* CDlgMessageBox::Button(int id) const {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttonList[i].id == id)
            return m_buttons[i];
    return nullptr;
}

int CDlgMessageBox::DefaultButtonId() const {
    return m_default < m_buttonList.size() ? m_buttonList[m_default].id : -1;
}

void CDlgMessageBox::setVisible(bool visible) {
    // Window flags must be settled before the window first appears.
    if (visible && !m_built)
        InitDialog();
    QDialog::setVisible(visible);
    if (visible && (m_style & fw::MB_SETFOREGROUND)) {
        raise();
        activateWindow();
    }
}

void CDlgMessageBox::InitDialog() {
    m_built = true;
    setWindowTitle(ToQString(m_title));

    const CMessageBoxRules rules(m_style);
    m_buttonList = rules.Buttons();
    m_default = rules.DefaultIndex();
    m_cancelId = rules.CancelId();
    if (m_icon.isNull())
        m_icon = IconOfStyle(style(), m_style);

    // Always with the close button's hint, which a box without Cancel ignores (closeEvent): a title
    // bar without any button hint leaves the decorations to the window manager, which then offers
    // to minimise the box.
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (m_style & fw::MB_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);

    const QFontMetrics fm(font());
    CMessageBoxLayout layout(SizeOf(DialogUnitBase1000(fm)));

    QSize iconSize;
    if (!m_icon.isNull()) {
        const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        m_iconLabel = new QLabel(this);
        m_iconLabel->setPixmap(m_icon.pixmap(side, side));
        iconSize = QSize(side, side);
    }

    const QScreen* scr = screen() ? screen() : QGuiApplication::primaryScreen();
    const int screenWidth = scr ? scr->availableGeometry().width() : 1024;
    const QString text = ToQString(m_text);
    const int align = (m_style & fw::MB_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    const QSize messageSize =
        fm.boundingRect(QRect(0, 0, layout.MaxMessageWidth(screenWidth, iconSize.width()), 1 << 20),
                        Qt::TextWordWrap | align, text)
            .size() +
        QSize(2, 0);
    m_messageLabel = new QLabel(text, this);
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::Alignment(align) | Qt::AlignTop);
    m_messageLabel->setContentsMargins(0, 0, 0, 0);
    if (m_style & fw::MB_RTLREADING)
        m_messageLabel->setLayoutDirection(Qt::RightToLeft);

    CMessageBoxLayout::Size checkSize;
    if (const unsigned checkText = rules.CheckBoxTextId()) {
        m_check = new QCheckBox(ToQString(fw::LoadString(checkText)), this);
        m_check->setProperty("ctrlId", kCheckBoxId);
        m_check->setChecked(true);
        m_check->installEventFilter(this);
        const QSize extent = fm.size(Qt::TextShowMnemonic, m_check->text());
        checkSize = layout.CheckBoxSize(SizeOf(extent));
        checkSize.w = std::max(checkSize.w, m_check->sizeHint().width());
        checkSize.h = std::max(checkSize.h, m_check->sizeHint().height());
    }

    std::vector<CMessageBoxLayout::Size> textSizes;
    for (const CMessageBoxRules::Button& b : m_buttonList) {
        std::string label = fw::LoadString(b.textId);
        if (m_timeoutSeconds > 0)
            label = CMessageBoxRules::CountdownText(label, m_timeoutSeconds);
        textSizes.push_back(SizeOf(fm.size(Qt::TextShowMnemonic, ToQString(label))));
        auto* button = new QPushButton(ToQString(fw::LoadString(b.textId)), this);
        button->setProperty("ctrlId", b.id);
        button->setAutoDefault(false);
        button->installEventFilter(this);
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnClicked(id); });
        m_buttons.push_back(button);
    }

    layout.Arrange(SizeOf(iconSize), SizeOf(messageSize), checkSize, layout.ButtonSize(textSizes),
                   int(m_buttons.size()), m_style & fw::MB_RIGHT_ALIGN);
    const auto place = [](QWidget* w, const PixelRect& r) { w->setGeometry(ToQRect(r)); };
    if (m_iconLabel)
        place(m_iconLabel, layout.icon);
    place(m_messageLabel, layout.message);
    if (m_check)
        place(m_check, layout.checkBox);
    for (size_t i = 0; i < m_buttons.size(); ++i)
        place(m_buttons[i], layout.buttons[i]);
    setFixedSize(layout.client.w, layout.client.h);

    if (!(m_style & fw::MB_NO_SOUND))
        QApplication::beep();

    if (m_timeoutSeconds > 0) {
        if (m_timeoutDisables)
            EnableControls(false);
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setInterval(kTimerMs);
        connect(m_timer, &QTimer::timeout, this, [this] { OnTick(); });
        m_timer->start();
    }
    SetDefaultIndex(m_default);
    if (!m_buttons.empty())
        m_buttons[m_default]->setFocus();
}

void CDlgMessageBox::OnTick() {
    const std::string plain = fw::LoadString(m_buttonList[m_default].textId);
    switch (CMessageBoxRules::CountDown(m_timeoutSeconds, m_timeoutDisables)) {
    case CMessageBoxRules::Tick::Continue:
        m_buttons[m_default]->setText(ToQString(CMessageBoxRules::CountdownText(plain, m_timeoutSeconds)));
        return;
    case CMessageBoxRules::Tick::Enable:
        m_timer->stop();
        EnableControls(true);
        m_buttons[m_default]->setText(ToQString(plain));
        m_buttons[m_default]->setFocus();
        return;
    case CMessageBoxRules::Tick::End:
        m_buttons[m_default]->setText(ToQString(plain));
        EndDialog(DefaultButtonId());
        return;
    }
}

void CDlgMessageBox::OnClicked(int id) {
    if (Locked())
        return;
    if (id == fw::IDHELP) {
        if (m_helpHandler)
            m_helpHandler(m_helpId);
        return;
    }
    EndDialog(id);
}

void CDlgMessageBox::SetDefaultIndex(size_t index) {
    if (index >= m_buttons.size())
        return;
    const bool counting = m_timer && m_timer->isActive();
    if (counting)
        m_buttons[m_default]->setText(ToQString(fw::LoadString(m_buttonList[m_default].textId)));
    m_default = index;
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setDefault(i == m_default);
    // The countdown follows the default button and shows its seconds from the start.
    if (counting)
        m_buttons[m_default]->setText(ToQString(CMessageBoxRules::CountdownText(
            fw::LoadString(m_buttonList[m_default].textId), m_timeoutSeconds)));
}

void CDlgMessageBox::EnableControls(bool enable) {
    m_locked = !enable;
    for (QPushButton* b : m_buttons)
        b->setEnabled(enable);
    if (m_check)
        m_check->setEnabled(enable);
}

bool CDlgMessageBox::Locked() const {
    return m_locked;
}

void CDlgMessageBox::Cancel() {
    if (Locked() || m_cancelId < 0)
        return;
    EndDialog(m_cancelId);
}

void CDlgMessageBox::keyPressEvent(QKeyEvent* event) {
    if (Locked())
        return;
    if (IsEnter(event)) {
        for (size_t i = 0; i < m_buttons.size(); ++i)
            if (m_buttons[i]->hasFocus())
                SetDefaultIndex(i);
        PressDefault();
        return;
    }
    if (IsCancelKey(event)) {
        Cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CDlgMessageBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Locked())
            return true;
        // Enter and Esc mean the same on every control: the box's rules, not the button's own.
        if (event->type() == QEvent::KeyPress && (IsEnter(key) || IsCancelKey(key))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgMessageBox::closeEvent(QCloseEvent* event) {
    event->ignore();
    Cancel();
}

void CDlgMessageBox::reject() {
    Cancel();
}
