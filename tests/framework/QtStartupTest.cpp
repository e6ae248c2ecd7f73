// What the program's start leans on: work put off until the main window is painted, icons read
// when first drawn, and the font list and image readers loaded beside the user-interface thread.
#include "framework/qt/AfterFirstPaint.h"
#include "framework/qt/FileIcon.h"
#include "framework/qt/StartupWarmUp.h"
#include "tests/common/PumpUntil.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>
#include <memory>

namespace {

using testing_support::PumpUntil;

class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(AfterFirstPaint, TheWorkFollowsTheWindowsFirstPaint) {
    PaintCounter window;
    window.resize(200, 100);
    window.show();
    int paintsWhenRun = -1;
    fw::qt::AfterFirstPaint(window, [&] { paintsWhenRun = window.paints; });
    EXPECT_EQ(paintsWhenRun, -1) << "never from within the call";
    ASSERT_TRUE(PumpUntil([&] { return paintsWhenRun != -1; }));
    EXPECT_GE(paintsWhenRun, 1);
    EXPECT_TRUE(window.windowHandle()->isExposed());

    // Once only, and at once for a window already on the screen.
    const int paints = paintsWhenRun;
    int again = 0;
    fw::qt::AfterFirstPaint(window, [&] { ++again; });
    ASSERT_TRUE(PumpUntil([&] { return again > 0; }));
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(paintsWhenRun, paints);
}

TEST(AfterFirstPaint, AWindowNeverExposedGetsTheWorkAfterTheWaitAndAClosedOneNever) {
    QWidget unmapped;
    unmapped.winId(); // a window of its own that is never shown
    bool ran = false;
    QElapsedTimer waited;
    waited.start();
    fw::qt::AfterFirstPaint(
        unmapped, [&] { ran = true; }, 60);
    ASSERT_TRUE(PumpUntil([&] { return ran; }));
    EXPECT_GE(waited.elapsed(), 55);

    bool closedRan = false;
    {
        auto window = std::make_unique<QWidget>();
        window->show();
        fw::qt::AfterFirstPaint(
            *window, [&] { closedRan = true; }, 60);
    }
    PumpUntil([] { return false; }, 150);
    EXPECT_FALSE(closedRan);
}

QImage Drawn(const QIcon& icon, QIcon::Mode mode) {
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(2, 2, 20, 20), Qt::AlignCenter, mode);
    return image;
}

QString WriteDrawing(const QTemporaryDir& dir) {
    const QString path = dir.filePath("sum.svg");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
               R"(<rect x="1" y="1" width="18" height="8" fill="#2f6fb5" stroke="#2b3a4a"/>)"
               R"(<text x="10" y="8" font-size="6" fill="#ffffff" text-anchor="middle">S</text></svg>)");
    return path;
}

const QIcon::Mode kModes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};

TEST(FileIcon, DrawsAsTheFilesOwnIconInEveryMode) {
    QTemporaryDir dir;
    const QString path = WriteDrawing(dir);
    const QIcon lazy = fw::qt::FileIcon(path);
    const QIcon direct(path);
    EXPECT_FALSE(lazy.isNull());
    EXPECT_EQ(lazy.actualSize(QSize(32, 32)), direct.actualSize(QSize(32, 32)));
    for (QIcon::Mode mode : kModes) {
        EXPECT_EQ(lazy.pixmap(QSize(20, 20), mode).toImage(), direct.pixmap(QSize(20, 20), mode).toImage())
            << mode;
        EXPECT_EQ(Drawn(lazy, mode), Drawn(direct, mode)) << mode;
    }
    EXPECT_EQ(lazy.pixmap(QSize(40, 40), 2.0).toImage(), direct.pixmap(QSize(40, 40), 2.0).toImage());
    EXPECT_TRUE(fw::qt::FileIcon(dir.filePath("missing.svg")).isNull());
}

TEST(FileIcon, APictureDrawnAheadStandsInAtItsSizeInEveryMode) {
    QTemporaryDir dir;
    const QString path = WriteDrawing(dir);
    const QIcon direct(path);
    const QString ready = fw::qt::ReadyPictureName(path, QSize(20, 20));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ready).path()));
    ASSERT_TRUE(direct.pixmap(QSize(20, 20), 1.0).save(ready));

    // The picture as the drawing's own icon would draw it, greyed and highlighted alike, on a
    // checked button as on a plain one.
    const QIcon lazy = fw::qt::FileIcon(path);
    for (QIcon::Mode mode : kModes) {
        for (QIcon::State state : {QIcon::Off, QIcon::On})
            EXPECT_EQ(lazy.pixmap(QSize(20, 20), mode, state).toImage(),
                      direct.pixmap(QSize(20, 20), mode, state).toImage())
                << mode << " " << state;
        EXPECT_EQ(Drawn(lazy, mode), Drawn(direct, mode)) << mode;
    }
    EXPECT_EQ(lazy.actualSize(QSize(20, 20)), direct.actualSize(QSize(20, 20)));

    // It is what shows at its size; any other size draws the drawing.
    QPixmap red(20, 20);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(ready));
    QIcon marked = fw::qt::FileIcon(path);
    EXPECT_EQ(marked.pixmap(QSize(20, 20)).toImage().pixelColor(10, 5), QColor(Qt::red));
    EXPECT_EQ(marked.pixmap(QSize(20, 20), QIcon::Normal, QIcon::On).toImage().pixelColor(10, 5),
              QColor(Qt::red));
    EXPECT_EQ(marked.pixmap(QSize(32, 32)).toImage(), direct.pixmap(QSize(32, 32)).toImage());

    // A picture of its own for the checked state is what a checked button shows.
    QPixmap blue(20, 20);
    blue.fill(Qt::blue);
    marked.addPixmap(blue, QIcon::Normal, QIcon::On);
    EXPECT_EQ(marked.pixmap(QSize(20, 20), QIcon::Normal, QIcon::On).toImage().pixelColor(10, 5),
              QColor(Qt::blue));
}

TEST(StartupWarmUp, TextAndPicturesComeOutTheSameWhileItWorks) {
    QFont font("DejaVu Sans");
    font.setPixelSize(17);
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(QColor(10, 200, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    int during = 0;
    QImage read;
    {
        const fw::qt::StartupWarmUp warmUp;
        during = QFontMetrics(font).horizontalAdvance("Orvane 1.5 mm");
        read = QImage::fromData(png, "PNG");
    }
    EXPECT_GT(during, 0);
    EXPECT_EQ(during, QFontMetrics(font).horizontalAdvance("Orvane 1.5 mm"));
    EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32), picture);
}

} // namespace
