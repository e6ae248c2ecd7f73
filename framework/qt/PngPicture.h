#pragma once

#include <QPixmap>
#include <QString>

namespace fw::qt {

// The picture of a PNG file, read as one: a picture whose format Qt has to guess asks every image
// plugin whether it reads it, which loads them all, a wait of its own at start. Null when the file
// is missing or not a PNG.
QPixmap PngPicture(const QString& path);

} // namespace fw::qt
