#pragma once

#include "framework/qt/BusyCursor.h"

#include <QPointer>
#include <QString>

class QLabel;

namespace fw::qt {

// Work on the user-interface thread that keeps the event loop from painting (a device read over its
// line, say) and says what it is doing: the busy cursor, and a status text painted at once, both for
// the time of the scope. At its end the label's previous text comes back, unless the work has put a
// text of its own there.
class BusyStatus {
public:
    BusyStatus(QLabel* label, const QString& text);
    ~BusyStatus();
    BusyStatus(const BusyStatus&) = delete;
    BusyStatus& operator=(const BusyStatus&) = delete;

private:
    BusyCursor m_cursor;
    QPointer<QLabel> m_label;
    QString m_before;
    QString m_text;
};

} // namespace fw::qt
