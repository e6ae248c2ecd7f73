#pragma once

#include <QTreeWidget>

// A table of rows in columns that asks for the width of all its columns, with rows or without (a
// plain tree asks for a small default while it holds no rows), and scrolls inside where its window
// leaves it less.
class CAllColumnsTable : public QTreeWidget {
public:
    explicit CAllColumnsTable(QWidget* parent = nullptr);

protected:
    QSize viewportSizeHint() const override;
};
