#include "widgets/AllColumnsTable.h"

#include <QHeaderView>

#include <algorithm>

CAllColumnsTable::CAllColumnsTable(QWidget* parent) : QTreeWidget(parent) {
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
}

QSize CAllColumnsTable::viewportSizeHint() const {
    QSize hint = QTreeWidget::viewportSizeHint();
    hint.setWidth(std::max(hint.width(), header()->length()));
    return hint;
}
