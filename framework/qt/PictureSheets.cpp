#include "framework/qt/PictureSheets.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace fw::qt {

QString PictureSheets::SheetName(const QString& folder, QSize size) {
    return QStringLiteral("%1/%2x%3.png").arg(folder).arg(size.width()).arg(size.height());
}

QString PictureSheets::IndexName(const QString& folder, QSize size) {
    return QStringLiteral("%1/%2x%3.txt").arg(folder).arg(size.width()).arg(size.height());
}

QPixmap PictureSheets::Find(const QString& drawing, QSize size) {
    const QFileInfo file(drawing);
    const Sheet& sheet = Load(file.path(), size);
    const auto found = sheet.find(file.completeBaseName());
    return found == sheet.end() ? QPixmap() : found->second;
}

const PictureSheets::Sheet& PictureSheets::Load(const QString& folder, QSize size) {
    auto [it, added] = m_sheets.try_emplace(Key{folder, size.width(), size.height()});
    if (!added)
        return it->second;
    QFile index(IndexName(folder, size));
    if (!index.open(QIODevice::ReadOnly))
        return it->second;
    // Read as an image: the sheet is wanted once, not kept in the pixmap cache beside its pictures.
    const QPixmap sheet = QPixmap::fromImage(QImage(SheetName(folder, size)));
    int column = 0;
    while (!index.atEnd()) {
        const QString name = QString::fromUtf8(index.readLine()).trimmed();
        const QRect place(column * size.width(), 0, size.width(), size.height());
        ++column;
        // A sheet shorter than its index holds no picture for the names past its end.
        if (!name.isEmpty() && sheet.rect().contains(place))
            it->second[name] = sheet.copy(place);
    }
    return it->second;
}

} // namespace fw::qt
