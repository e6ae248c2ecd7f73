#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <map>
#include <tuple>

namespace fw::qt {

// The pictures drawn ahead for the drawings of one folder at one size, side by side on one sheet:
// "<folder>/<w>x<h>.pixels", with the drawings' names in their order, one a line, in
// "<folder>/<w>x<h>.txt". The first picture asked for reads its whole sheet, once, so a window
// full of icons reads one picture instead of one for each; each picture is cut from it when it is
// first asked for. The sheet holds its pixels as they lie in memory, so reading it decodes
// nothing, and one compiled into the program is not even copied; it is made on the machine that
// reads it.
class PictureSheets {
public:
    // The picture of the drawing (a file's path) at that size; null when no sheet holds it.
    QPixmap Find(const QString& drawing, QSize size);

    static QString SheetName(const QString& folder, QSize size);
    static QString IndexName(const QString& folder, QSize size);
    // Writes the sheet of pictures at that size, the named drawings' pictures in their order.
    static bool Write(const QImage& sheet, const QStringList& names, const QString& folder, QSize size);

private:
    using Key = std::tuple<QString, int, int>;
    // The sheet's pixels and where each drawing's picture lies on it; no places when there is no
    // sheet. The pictures cut from it so far, by their drawings' names.
    struct Sheet {
        QImage pixels;
        std::map<QString, QRect> places;
        std::map<QString, QPixmap> cut;
    };
    Sheet& Load(const QString& folder, QSize size);
    // The sheet's pixels; null when it is missing or not a whole sheet.
    static QImage Read(const QString& name);

    std::map<Key, Sheet> m_sheets;
};

} // namespace fw::qt
