#pragma once

// The operator's right click on a widget and a click on one entry of the context menu it opens.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

namespace testing_support {

// False when no menu opened or it has no enabled entry of that text (the menu is then closed).
inline bool ChooseFromContextMenu(QWidget& widget, const QString& text) {
    const QPoint inside(widget.width() / 2, widget.height() / 2);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, inside, widget.mapToGlobal(inside));
    QApplication::sendEvent(&widget, &rightClick);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    for (QAction* a : menu->actions())
        if (a->text() == text && a->isEnabled()) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            return true;
        }
    menu->close();
    return false;
}

} // namespace testing_support
