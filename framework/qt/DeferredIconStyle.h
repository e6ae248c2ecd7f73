#pragma once

#include <QProxyStyle>

namespace fw::qt {

// The application's style, but for the extension arrow of the menu bar and the toolbars, which is
// read from its picture when it is first drawn rather than when each of them is made: the arrow
// shows only in a window too narrow for the buttons, and the first picture read loads every image
// reader Qt has. Everything else is the base style's.
class DeferredIconStyle : public QProxyStyle {
public:
    // On the base style, which it takes; on the platform's own style without one.
    explicit DeferredIconStyle(QStyle* base = nullptr);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Makes it, on the application's current style, the application's style unless it already is.
    static void Install();
};

} // namespace fw::qt
