#pragma once

#include "widgets/CmmCommLayout.h"

#include <QAbstractScrollArea>
#include <QFont>

class QMenu;

namespace fw {
class LineSource;
}

// The communication-log window: the lines a CMM driver or a level sent and received, coloured by
// kind, with errors in red. It shows a copy of the driver's locked log, taken on Update, and
// follows the end of the log while auto-scroll is on (a double click toggles it). Its context menu's
// Clear is the command the owner names.
class CWndCmmComm : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CWndCmmComm(unsigned clearCommand, QWidget* parent = nullptr);

    // The driver's log; not owned, and it must outlive the window or be replaced first.
    void AssociateList(fw::LineSource* log);
    // Takes a fresh copy after the log changed.
    void Update();
    // Empties the driver's log and the window.
    void Clear();
    // Runs a command of the window's context menu; answers whether it was one of its own.
    bool OnCommand(unsigned id);

    bool AutoScroll() const { return m_autoScroll; }
    const CCmmCommLayout& Layout() const { return m_layout; }
    QFont LineFont(int font) const { return Fonts()[font]; }
    QMenu* ContextMenu() const { return m_menu; }

signals:
    // A context-menu command, for the main window to route to the view that owns this window.
    // When nobody listens, the window runs the command itself.
    void Command(unsigned id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void UpdateScrollBars();
    void MenuCommand(unsigned id);
    // The line fonts, fitted to the row height when first asked for: fitting loads a font for each
    // size it tries, which a log that stays hidden never needs.
    const QFont* Fonts() const;

    CCmmCommLayout m_layout;
    mutable QFont m_fonts[4];
    mutable bool m_fontsFitted = false;
    unsigned m_clearCommand;
    fw::LineSource* m_log = nullptr;
    bool m_autoScroll = true;
    QMenu* m_menu;
};
