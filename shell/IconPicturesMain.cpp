// Draws the program's icons into pictures when the program is built, so that the first window
// shows pictures instead of parsing and drawing each drawing at start:
//   IconPictures sheet <folder> <size> <drawing.svg>...  one sheet of all drawings at that size, as
//                                                       PictureSheets reads it (the toolbars' icons)
//   IconPictures sizes <folder> <drawing.svg> <size>...  one picture of the drawing at each size,
//                                                       where FileIcon looks (the window icon)
#include "framework/qt/FileIcon.h"
#include "framework/qt/PictureSheets.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QPixmap Drawn(const QString& drawing, int size) {
    return QIcon(drawing).pixmap(QSize(size, size), 1.0);
}

bool Fail(const char* what, const QString& name) {
    std::fprintf(stderr, "IconPictures: cannot %s %s\n", what, qPrintable(name));
    return false;
}

bool WriteSheet(const QString& folder, int size, int count, char** drawings) {
    const QSize each(size, size);
    QImage sheet(size * count, size, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QStringList names;
    QPainter painter(&sheet);
    for (int i = 0; i < count; ++i) {
        const QFileInfo drawing(QString::fromLocal8Bit(drawings[i]));
        const QPixmap picture = Drawn(drawing.filePath(), size);
        if (picture.isNull() || picture.size() != each)
            return Fail("draw", drawing.filePath());
        // Copied, not blended: the sheet holds each picture exactly as its icon draws it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(i * size, 0, picture);
        names << drawing.completeBaseName();
    }
    painter.end();
    if (!QDir().mkpath(folder) || !fw::qt::PictureSheets::Write(sheet, names, folder, each))
        return Fail("write", fw::qt::PictureSheets::SheetName(folder, each));
    return true;
}

bool WriteSizes(const QString& folder, const QString& drawingPath, int count, char** sizes) {
    const QFileInfo drawing(drawingPath);
    for (int i = 0; i < count; ++i) {
        const int size = std::atoi(sizes[i]);
        const QString name = folder + "/" + fw::qt::ReadyPictureName(drawing.fileName(), QSize(size, size));
        const QPixmap picture = Drawn(drawing.filePath(), size);
        if (picture.isNull() || !QDir().mkpath(QFileInfo(name).path()) || !picture.save(name))
            return Fail("draw into", name);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const bool sheet = argc >= 5 && std::strcmp(argv[1], "sheet") == 0;
    const bool sizes = argc >= 5 && std::strcmp(argv[1], "sizes") == 0;
    if (!sheet && !sizes) {
        std::fputs("Usage: IconPictures sheet <folder> <size> <drawing.svg>...\n"
                   "       IconPictures sizes <folder> <drawing.svg> <size>...\n",
                   stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const bool ok = sheet ? WriteSheet(folder, std::atoi(argv[3]), argc - 4, argv + 4)
                          : WriteSizes(folder, QString::fromLocal8Bit(argv[3]), argc - 4, argv + 4);
    return ok ? 0 : 1;
}
