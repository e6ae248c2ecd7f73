// Draws the toolbar icons into pictures at the toolbars' icon size, when the program is built, so
// that the first window shows pictures instead of parsing and drawing each drawing at start.
// IconPictures <folder> <size> <drawing.svg>...
#include "framework/qt/FileIcon.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("Usage: IconPictures <folder> <size> <drawing.svg>...\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int size = std::atoi(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const QFileInfo drawing(QString::fromLocal8Bit(argv[i]));
        // Named as FileIcon looks for it, beside the drawing's name in the program's resources.
        const QString name = folder + "/" + fw::qt::ReadyPictureName(drawing.fileName(), QSize(size, size));
        const QPixmap picture = QIcon(drawing.filePath()).pixmap(QSize(size, size), 1.0);
        if (picture.isNull() || !QDir().mkpath(QFileInfo(name).path()) || !picture.save(name)) {
            std::fprintf(stderr, "IconPictures: cannot draw %s into %s\n", argv[i], qPrintable(name));
            return 1;
        }
    }
    return 0;
}
