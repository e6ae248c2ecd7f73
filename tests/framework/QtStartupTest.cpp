// What the program's start leans on: work put off until the main window is painted, icons read
// when first drawn, and the font list loaded beside the user-interface thread.
#include "framework/qt/AfterFirstPaint.h"
#include "framework/qt/DeferredIconStyle.h"
#include "framework/qt/FileIcon.h"
#include "framework/qt/PictureSheets.h"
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
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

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

QString WriteSquare(const QTemporaryDir& dir, const QString& name, const char* colour) {
    const QString path = dir.filePath(name + ".svg");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)"
                          R"(<circle cx="10" cy="10" r="7" fill=")") +
               colour + R"("/></svg>)");
    return path;
}

// A sheet of pictures at 20 x 20 as the build draws it: the drawings side by side, their names in
// order in the index; a name may stand for a picture other than its drawing's.
bool WriteSheet(const QTemporaryDir& dir, const std::vector<std::pair<QString, QPixmap>>& pictures) {
    QImage sheet(20 * int(pictures.size()), 20, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QStringList names;
    for (size_t i = 0; i < pictures.size(); ++i) {
        painter.drawPixmap(20 * int(i), 0, pictures[i].second);
        names << pictures[i].first;
    }
    painter.end();
    return fw::qt::PictureSheets::Write(sheet, names, dir.path(), QSize(20, 20));
}

// The icons that share a sheet show its pictures at its size in every mode, as their drawings
// would, and read it once for all of them; other sizes and drawings not on it draw themselves.
TEST(FileIcon, PicturesOfASheetStandInForTheirDrawings) {
    QTemporaryDir dir;
    const QString red = WriteSquare(dir, "red", "#d02020");
    const QString green = WriteSquare(dir, "green", "#20a040");
    const QString blue = WriteSquare(dir, "blue", "#2040d0");
    ASSERT_TRUE(WriteSheet(dir, {{"red", QIcon(red).pixmap(QSize(20, 20), 1.0)},
                                 {"green", QIcon(green).pixmap(QSize(20, 20), 1.0)}}));
    auto sheets = std::make_shared<fw::qt::PictureSheets>();
    for (const QString& path : {red, green, blue}) {
        const QIcon direct(path);
        const QIcon lazy = fw::qt::FileIcon(path, sheets);
        for (QIcon::Mode mode : kModes) {
            EXPECT_EQ(lazy.pixmap(QSize(20, 20), mode).toImage(),
                      direct.pixmap(QSize(20, 20), mode).toImage())
                << path.toStdString() << " " << mode;
            EXPECT_EQ(Drawn(lazy, mode), Drawn(direct, mode)) << path.toStdString() << " " << mode;
        }
        EXPECT_EQ(lazy.pixmap(QSize(32, 32)).toImage(), direct.pixmap(QSize(32, 32)).toImage());
    }

    // What shows is the sheet's picture, read with the first icon that asked for one.
    QPixmap white(20, 20);
    white.fill(Qt::white);
    ASSERT_TRUE(WriteSheet(dir, {{"red", white}, {"green", white}}));
    auto fresh = std::make_shared<fw::qt::PictureSheets>();
    const QIcon first = fw::qt::FileIcon(red, fresh);
    EXPECT_EQ(first.pixmap(QSize(20, 20)).toImage().pixelColor(10, 10), QColor(Qt::white));
    ASSERT_TRUE(QFile::remove(fw::qt::PictureSheets::SheetName(dir.path(), QSize(20, 20))));
    EXPECT_EQ(fw::qt::FileIcon(green, fresh).pixmap(QSize(20, 20)).toImage().pixelColor(10, 10),
              QColor(Qt::white));

    // A sheet cut short holds no pictures: its icons draw themselves.
    ASSERT_TRUE(WriteSheet(dir, {{"red", white}, {"green", white}}));
    QFile cut(fw::qt::PictureSheets::SheetName(dir.path(), QSize(20, 20)));
    ASSERT_TRUE(cut.resize(cut.size() - 4));
    const QIcon shortSheet = fw::qt::FileIcon(red, std::make_shared<fw::qt::PictureSheets>());
    EXPECT_EQ(shortSheet.pixmap(QSize(20, 20)).toImage(), QIcon(red).pixmap(QSize(20, 20)).toImage());
}

// Pictures drawn ahead one to a file at several sizes are the sizes the icon offers, each the
// drawing as drawn at that size; a drawing without them offers what its file does.
TEST(FileIcon, PicturesDrawnAheadAtSeveralSizesAreTheSizesOffered) {
    QTemporaryDir dir;
    const QString path = WriteDrawing(dir);
    const QIcon direct(path);
    EXPECT_EQ(fw::qt::FileIcon(path).availableSizes(), direct.availableSizes());
    for (int size : {16, 32, 48}) {
        const QString ready = fw::qt::ReadyPictureName(path, QSize(size, size));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ready).path()));
        ASSERT_TRUE(direct.pixmap(QSize(size, size), 1.0).save(ready));
    }
    const QIcon lazy = fw::qt::FileIcon(path);
    QList<QSize> offered = lazy.availableSizes();
    std::sort(offered.begin(), offered.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(offered, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
    for (QSize size : offered)
        EXPECT_EQ(lazy.pixmap(size).toImage(), direct.pixmap(size).toImage()) << size.width();
}

// As on a screen of two device pixels to the point.
QImage DrawnSharp(const QIcon& icon) {
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(2, 2, 20, 20));
    return image;
}

// The style under the deferring one, counting what it is asked for.
class CountingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        ++asked;
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    mutable int asked = 0;
};

// The arrows are the base style's own, for either direction, asked of it only once drawn; every
// other icon is asked at once; an arrow whose style has gone draws nothing.
TEST(DeferredIconStyle, TheExtensionArrowsAreTheStylesOwnAskedForOnlyWhenDrawn) {
    auto* counting = new CountingStyle(QStyleFactory::create("Fusion"));
    auto style = std::make_unique<fw::qt::DeferredIconStyle>(counting);
    for (auto arrow : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            counting->asked = 0;
            const QIcon deferred = style->standardIcon(arrow, &option);
            EXPECT_FALSE(deferred.isNull());
            EXPECT_EQ(counting->asked, 0);
            const QIcon direct = counting->QProxyStyle::standardIcon(arrow, &option);
            EXPECT_EQ(deferred.availableSizes(), direct.availableSizes());
            EXPECT_EQ(counting->asked, 1);
            for (QIcon::Mode mode : kModes) {
                EXPECT_EQ(deferred.pixmap(QSize(16, 16), mode).toImage(),
                          direct.pixmap(QSize(16, 16), mode).toImage())
                    << arrow << " " << direction << " " << mode;
                EXPECT_EQ(Drawn(deferred, mode), Drawn(direct, mode)) << arrow << " " << direction << " " << mode;
            }
            EXPECT_EQ(DrawnSharp(deferred), DrawnSharp(direct)) << arrow << " " << direction;
        }
    counting->asked = 0;
    style->standardIcon(QStyle::SP_DialogOkButton);
    EXPECT_EQ(counting->asked, 1);

    const QIcon orphan = style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    style.reset();
    EXPECT_TRUE(orphan.pixmap(QSize(16, 16)).isNull());
}

TEST(StartupWarmUp, TextAndPicturesComeOutTheSameWhileItWorks) {
    QFont font("DejaVu Sans");
    font.setPixelSize(17);
    // A family this system lacks, looked up by the warm-up while this thread asks for it too.
    QFont standIn("Orvane Missing Sans");
    standIn.setPointSize(20);
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(QColor(10, 200, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    // A long translucent line, filled on Qt's painting threads, which the warm-up starts.
    const auto line = [] {
        QImage image(900, 3, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QColor(20, 40, 200, 100));
        painter.drawLine(0, 1, image.width() - 1, 1);
        return image;
    };
    int during = 0;
    int standInDuring = 0;
    QImage read;
    QImage lineDuring;
    {
        const fw::qt::StartupWarmUp warmUp({standIn.family()});
        during = QFontMetrics(font).horizontalAdvance("Orvane 1.5 mm");
        standInDuring = QFontMetrics(standIn).horizontalAdvance("Orvane 1.5 mm");
        read = QImage::fromData(png, "PNG");
        lineDuring = line();
    }
    EXPECT_GT(during, 0);
    EXPECT_EQ(during, QFontMetrics(font).horizontalAdvance("Orvane 1.5 mm"));
    EXPECT_GT(standInDuring, 0);
    EXPECT_EQ(standInDuring, QFontMetrics(standIn).horizontalAdvance("Orvane 1.5 mm"));
    EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32), picture);
    EXPECT_EQ(lineDuring, line());
    EXPECT_NE(lineDuring.pixel(450, 1), lineDuring.pixel(450, 0));
}

} // namespace
