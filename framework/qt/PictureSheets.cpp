/*
 * Turns a folder's icon drawings into one sheet and an index at a given size, and back into
 * pictures. Find goes through Load, which reads the index and the sheet once per folder and size
 * and records where each name lies, then cuts and keeps each picture on first request. Write
 * stores the header and raw rows that Read checks and maps without decoding.
 */
#include "framework/qt/PictureSheets.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QResource>

#include <array>
#include <cstring>

namespace fw::qt {

QString PictureSheets::SheetName(const QString& folder, QSize size) {
    return QStringLiteral("%1/%2x%3.pixels").arg(folder).arg(size.width()).arg(size.height());
}

QString PictureSheets::IndexName(const QString& folder, QSize size) {
    return QStringLiteral("%1/%2x%3.txt").arg(folder).arg(size.width()).arg(size.height());
}

QPixmap PictureSheets::Find(const QString& drawing, QSize size) {
    const QFileInfo file(drawing);
    Sheet& sheet = Load(file.path(), size);
    const QString name = file.completeBaseName();
    const auto place = sheet.places.find(name);
    if (place == sheet.places.end())
        return {};
    // Each picture is cut once and then served from the cache; a name with no place returns a null
    // pixmap and is never cached.
    auto [cut, added] = sheet.cut.try_emplace(name);
    if (added)
        cut->second = QPixmap::fromImage(sheet.pixels.copy(place->second));
    return cut->second;
}

PictureSheets::Sheet& PictureSheets::Load(const QString& folder, QSize size) {
    // The entry is made before anything is read, so a folder with no index or sheet is still
    // remembered, empty, and its files are not looked for again at that size.
    auto [it, added] = m_sheets.try_emplace(Key{folder, size.width(), size.height()});
    Sheet& sheet = it->second;
    if (!added)
        return sheet;
    QFile index(IndexName(folder, size));
    if (!index.open(QIODevice::ReadOnly))
        return sheet;
    sheet.pixels = Read(SheetName(folder, size));
    // Each index line takes the next column, even an empty one. For example, at 16x16 the lines
    // "a", "", "b" put a at x 0 and b at x 32.
    int column = 0;
    while (!index.atEnd()) {
        const QString name = QString::fromUtf8(index.readLine()).trimmed();
        const QRect place(column * size.width(), 0, size.width(), size.height());
        ++column;
        // A sheet shorter than its index holds no picture for the names past its end.
        if (!name.isEmpty() && sheet.pixels.rect().contains(place))
            sheet.places[name] = place;
    }
    return sheet;
}

namespace {

// The sheet's width and height ahead of its pixels.
using SheetHeader = std::array<quint32, 2>;
constexpr QImage::Format kSheetFormat = QImage::Format_ARGB32_Premultiplied;

} // namespace

bool PictureSheets::Write(const QImage& sheet, const QStringList& names, const QString& folder, QSize size) {
    // Converted to the one format Read expects, so the rows written are exactly width times four
    // bytes each.
    const QImage pixels = sheet.convertToFormat(kSheetFormat);
    const SheetHeader header{quint32(pixels.width()), quint32(pixels.height())};
    QByteArray index;
    for (const QString& name : names)
        index += name.toUtf8() + '\n';
    QFile file(SheetName(folder, size));
    QFile indexFile(IndexName(folder, size));
    // Any short write returns false at once. The files already written are left as they are.
    const qint64 rowBytes = qint64(pixels.width()) * 4;
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(header.data()), sizeof(header)) != sizeof(header))
        return false;
    for (int y = 0; y < pixels.height(); ++y)
        if (file.write(reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes) != rowBytes)
            return false;
    // The index is written last, so a sheet whose index failed to write reports failure.
    return indexFile.open(QIODevice::WriteOnly) && indexFile.write(index) == index.size();
}

QImage PictureSheets::Read(const QString& name) {
    // A sheet compiled into the program is read where it lies, which stays for the program's life;
    // any other is read into memory of its own.
    const bool resourceName = name.startsWith(':');
    QResource resource;
    if (resourceName)
        resource.setFileName(name);
    // Only an uncompressed resource with data can be used in place; a compressed one falls through
    // to QFile, which hands back its unpacked bytes.
    const bool inProgram = resourceName && resource.isValid() && resource.data() &&
                           resource.compressionAlgorithm() == QResource::NoCompression;
    QByteArray read;
    if (!inProgram) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        read = file.readAll();
    }
    const char* bytes = inProgram ? reinterpret_cast<const char*>(resource.data()) : read.constData();
    const qint64 size = inProgram ? resource.size() : read.size();
    SheetHeader header{};
    if (!bytes || size < qint64(sizeof(header)))
        return {};
    std::memcpy(header.data(), bytes, sizeof(header));
    // Worked example: a header of 48 by 16 gives rowBytes 192, so the whole sheet must be exactly
    // 8 + 192 * 16 = 3080 bytes. Any other length, a zero side or a side over 65536 yields a null
    // image.
    const qint64 rowBytes = qint64(header[0]) * 4;
    if (header[0] == 0 || header[1] == 0 || header[0] > 1u << 16 || header[1] > 1u << 16 ||
        size != qint64(sizeof(header)) + rowBytes * header[1])
        return {};
    const auto* pixels = reinterpret_cast<const uchar*>(bytes + sizeof(header));
    // The image only points at the bytes; it does not own them.
    const QImage image(pixels, int(header[0]), int(header[1]), rowBytes, kSheetFormat);
    // One read into memory is copied, so that the picture outlives the bytes it was read from.
    return inProgram ? image : image.copy();
}

} // namespace fw::qt
