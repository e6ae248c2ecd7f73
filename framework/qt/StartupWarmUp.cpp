#include "framework/qt/StartupWarmUp.h"

#include "framework/qt/GuardedApplication.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

namespace fw::qt {

namespace {

constexpr int kPaintingThreads = 2;

} // namespace

StartupWarmUp::StartupWarmUp(const QStringList& families) {
    if (!QGuiApplication::instance())
        return;
    // The font database is shared and guarded by Qt; the font's own engine stays with this thread,
    // but the list and the face's fallbacks it looks up are kept for every thread.
    const QFont font = QGuiApplication::font();
    std::shared_future<void> fontConfig;
    if (const auto* app = dynamic_cast<const GuardedApplication*>(QCoreApplication::instance()))
        fontConfig = app->FontConfigRead();
    m_fonts = std::thread([font, families, fontConfig] {
        if (fontConfig.valid())
            fontConfig.wait();
        QFontDatabase::families();
        QFontMetrics(font).height();
        for (const QString& family : families)
            QFontMetrics(QFont(family)).height();
    });
    // Qt splits the spans of a long line among as many painting threads as there are cores, and
    // at the few hundred pixels of a toolbar's line waking them costs more than it gives.
    QThreadPool::globalInstance()->setMaxThreadCount(kPaintingThreads);
    m_painting = std::thread([] {
        // A long translucent line is filled by Qt's painting threads, which this starts; the
        // style draws such lines along every toolbar of the first picture.
        QImage line(1024, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&line);
        painter.setPen(QColor(255, 255, 255, 100));
        painter.drawLine(0, 0, line.width() - 1, 0);
    });
}

StartupWarmUp::~StartupWarmUp() {
    for (std::thread* thread : {&m_fonts, &m_painting})
        if (thread->joinable())
            thread->join();
}

} // namespace fw::qt
