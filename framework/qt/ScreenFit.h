#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace fw::qt {

// Keeps every window of the program within the screen it opens on: a window larger than the room
// the screen leaves (its panels and the window's frame taken off) is made as large as that room
// and centred, and one that lies partly off the screen is moved onto it; what no longer fits
// inside scrolls there. The application object installs one as an application-wide event filter:
// each window is fitted as it is shown, again once the work its showing queued is done (the
// content a dialog fills in as it opens, the layout that follows), and once more when the window
// manager has framed it, for until then its frame is a guess. A window that had to be made smaller
// is given, at those second looks, what its content asks for then (a body that scrolls one way asks
// for its scroll bar's room the other way), within the room.
class ScreenFit : public QObject {
public:
    explicit ScreenFit(QObject* parent = nullptr) : QObject(parent) {}

    // Fits a window now: one shown and placed, or one the program sized or placed itself.
    static void Fit(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void OnShow(QWidget& window);
    // A second look at a window after its showing; last when no other look follows.
    void Refit(QWidget& window, bool last);
    // Fits each window still waiting for its frame that has one now.
    void FitFramed();

    QList<QPointer<QWidget>> m_unframed; // shown before the window manager framed them
    QList<QPointer<QWidget>> m_regrown;  // made smaller at their show than they asked
};

} // namespace fw::qt
