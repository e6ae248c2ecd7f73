/*
 * Keeps a frameless, resizable scroll area whose size hint is its content's full wanted size, plus
 * the room taken by any scroll bars shown. viewportEvent remembers that room and asks for a new
 * layout when it changes.
 */
#include "widgets/ScrollingBody.h"

#include <QEvent>

CScrollingBody::CScrollingBody(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(content);
}

// Zero while hidden, because a hidden body has no viewport size to compare.
QSize CScrollingBody::ScrollBarsRoom() const {
    if (!isVisible())
        return {};
    const int frame = 2 * frameWidth();
    // The body's size, minus the viewport and the frame on both sides, is what the bars take.
    // expandedTo stops it from going negative.
    return (size() - viewport()->size() - QSize(frame, frame)).expandedTo(QSize(0, 0));
}

QSize CScrollingBody::sizeHint() const {
    const QWidget* content = widget();
    if (!content)
        return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return content->sizeHint().expandedTo(content->minimumSizeHint()) + QSize(frame, frame) +
           ScrollBarsRoom();
}

bool CScrollingBody::viewportEvent(QEvent* event) {
    // A scroll bar that comes or goes resizes the viewport: the room asked for changes with it.
    if (event->type() == QEvent::Resize && ScrollBarsRoom() != m_scrollBarsRoom) {
        m_scrollBarsRoom = ScrollBarsRoom();
        updateGeometry();
    }
    return QScrollArea::viewportEvent(event);
}
