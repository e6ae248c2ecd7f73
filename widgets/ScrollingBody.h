#pragma once

#include <QScrollArea>

// The body of a window that is larger than some screens: where the screen leaves too little room
// it scrolls, and it asks for all the room its content wants, so that on a screen large enough
// nothing scrolls (a plain scroll area asks for a fixed share of a screen at most). Once it scrolls
// one way, it also asks for the room its scroll bar takes from the other, so that the content does
// not scroll that way too where the screen has the room.
class CScrollingBody : public QScrollArea {
public:
    // Takes the content; the body has no frame of its own, so the content looks as laid out.
    explicit CScrollingBody(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    // What the shown scroll bars take of the body's room.
    QSize ScrollBarsRoom() const;

    QSize m_scrollBarsRoom;
};
