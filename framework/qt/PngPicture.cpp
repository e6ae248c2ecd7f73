/*
 * Reads the file only with the PNG reader, so no other plugin is asked about it.
 */
#include "framework/qt/PngPicture.h"

#include <QImageReader>

namespace fw::qt {

QPixmap PngPicture(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace fw::qt
