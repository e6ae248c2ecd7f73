#include "framework/qt/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace fw::qt {

namespace {

bool HasFrame(const QWidget& window) {
    return !window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

// The window manager's frame around the window, once it has framed it (while it reparents the
// window, the frame read back can be nonsense).
QMargins KnownFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    const bool sound = frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
    return sound ? frame : QMargins();
}

// Whether the window manager has framed the window and shows it.
bool IsFramed(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle && handle->isExposed() && !KnownFrame(window).isNull();
}

// Until the window manager has framed a window its frame is not known: the frame of another
// window of the program stands for it, as the window manager draws them all alike.
QMargins FrameOf(const QWidget& window) {
    if (!HasFrame(window))
        return {};
    if (const QMargins known = KnownFrame(window); !known.isNull())
        return known;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible())
            continue;
        if (const QMargins known = KnownFrame(*other); !known.isNull())
            return known;
    }
    // No window is framed yet: a title bar and thin borders, as most window managers draw them.
    return {4, 30, 4, 4};
}

// The windows the fit looks after: those the window manager frames and the program places.
bool IsFittedWindow(const QWidget& widget) {
    if (!widget.isWindow() || widget.isMaximized() || widget.isFullScreen())
        return false;
    switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false; // menus, tool tips and the splash place themselves
    }
}

enum class Placing {
    kWhereItIs, // the window is on the screen where it lies now
    kAtShow,    // about to be shown: a dialog no one placed is placed by its own rule, over its
                // parent; any other window no one placed is centred
};

// Makes the window no larger than the room the screen leaves it (down to its minimum size) and
// brings its frame onto the screen: centred when it was made smaller, else moved the least way.
// With regrow the window is first given what its content asks for now, else it keeps its own
// size. True when the window was made smaller than that.
bool FitWindow(QWidget& window, Placing placing, bool regrow = false) {
    const QScreen* screen = window.screen();
    if (!screen)
        return false;
    const QRect area = screen->availableGeometry();
    QMargins frame = FrameOf(window);
    // A frame of whole screen pixels is a fraction of a pixel off in the scaled pixels of a
    // scaled screen.
    if (screen->devicePixelRatio() > 1.0)
        frame += QMargins(1, 1, 1, 1);
    const QSize wanted = regrow ? window.size().expandedTo(window.sizeHint()) : window.size();
    const QSize size = wanted.boundedTo(area.size().shrunkBy(frame)).expandedTo(window.minimumSize());
    const bool shrunk = size != wanted;
    const bool resized = size != window.size();
    QRect outer(window.geometry().topLeft() - QPoint(frame.left(), frame.top()), size.grownBy(frame));
    const bool unplaced = placing == Placing::kAtShow && !window.testAttribute(Qt::WA_Moved);
    const bool dialog = qobject_cast<const QDialog*>(&window) != nullptr;
    if (!resized && unplaced && dialog)
        return shrunk;
    if (!resized && !unplaced && area.contains(outer))
        return shrunk;
    // A window regrown was one the fit had made smaller and centred: it stays centred.
    if (shrunk || unplaced || regrow)
        outer.moveCenter(area.center());
    outer.moveLeft(std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())));
    outer.moveTop(std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())));
    // The place of the window's inside: a frame the window manager has not drawn yet is not
    // where a frame position would be taken from.
    window.setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size));
    return shrunk;
}

// Asks for a second look at a window once the events its showing queued are handled. Only the
// filter itself receives it, so its type needs to be told from no one else's.
class RefitEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = QEvent::User;
    explicit RefitEvent(QWidget& window) : QEvent(kType), window(&window) {}
    QPointer<QWidget> window;
};

} // namespace

void ScreenFit::Fit(QWidget& window) {
    if (IsFittedWindow(window))
        FitWindow(window, Placing::kWhereItIs);
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        if (watched->isWidgetType() && IsFittedWindow(static_cast<QWidget&>(*watched)))
            OnShow(static_cast<QWidget&>(*watched));
        break;
    case QEvent::Expose:
        // The window manager has framed a window by the time it shows it; while it reparents it,
        // the frame read back can be part of the frame.
        if (!m_unframed.isEmpty())
            FitFramed();
        break;
    default:
        break;
    }
    return false;
}

void ScreenFit::OnShow(QWidget& window) {
    // Before the window is on the screen, so that it appears where it stays.
    const bool shrunk = FitWindow(window, Placing::kAtShow);
    // Laid out in less room than it asked, its content may ask for more the other way (the room of
    // a scroll bar): it is given that, within the room, when the fit looks again.
    m_regrown.removeAll(&window);
    if (shrunk)
        m_regrown.append(&window);
    // A dialog may fill itself in as it opens and grow as its layout follows: after that, again.
    QCoreApplication::postEvent(this, new RefitEvent(window), Qt::LowEventPriority);
    if (HasFrame(window) && KnownFrame(window).isNull() && !m_unframed.contains(&window))
        m_unframed.append(&window);
}

void ScreenFit::Refit(QWidget& window, bool last) {
    const bool regrow = m_regrown.contains(&window);
    if (last)
        m_regrown.removeAll(&window);
    if (IsFittedWindow(window))
        FitWindow(window, Placing::kWhereItIs, regrow);
}

void ScreenFit::FitFramed() {
    for (qsizetype i = 0; i < m_unframed.size();) {
        const QPointer<QWidget> window = m_unframed[i];
        if (window && window->isVisible() && !IsFramed(*window)) {
            ++i;
            continue;
        }
        m_unframed.removeAt(i);
        if (window && window->isVisible())
            Refit(*window, true);
        else
            m_regrown.removeAll(window);
    }
    m_regrown.removeAll(nullptr);
}

void ScreenFit::customEvent(QEvent* event) {
    if (event->type() != RefitEvent::kType)
        return;
    QWidget* window = static_cast<RefitEvent*>(event)->window;
    if (window && window->isVisible())
        Refit(*window, !m_unframed.contains(window));
    m_regrown.removeAll(nullptr);
}

} // namespace fw::qt
