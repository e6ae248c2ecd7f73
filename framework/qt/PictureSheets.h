#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include <map>
#include <tuple>

namespace fw::qt {

// The pictures drawn ahead for the drawings of one folder at one size, side by side on one sheet:
// "<folder>/<w>x<h>.png", with the drawings' names in their order, one a line, in
// "<folder>/<w>x<h>.txt". The first picture asked for reads its whole sheet, once, so a window
// full of icons reads one picture instead of one for each.
class PictureSheets {
public:
    // The picture of the drawing (a file's path) at that size; null when no sheet holds it.
    QPixmap Find(const QString& drawing, QSize size);

    static QString SheetName(const QString& folder, QSize size);
    static QString IndexName(const QString& folder, QSize size);

private:
    using Key = std::tuple<QString, int, int>;
    // The pictures of one sheet by their drawings' names; empty when there is no sheet.
    using Sheet = std::map<QString, QPixmap>;
    const Sheet& Load(const QString& folder, QSize size);

    std::map<Key, Sheet> m_sheets;
};

} // namespace fw::qt
