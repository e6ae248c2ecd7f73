#include "framework/qt/StartupWarmUp.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>

namespace fw::qt {

StartupWarmUp::StartupWarmUp(const QStringList& families) {
    if (!QGuiApplication::instance())
        return;
    // The font database is shared and guarded by Qt; the font's own engine stays with this thread,
    // but the list and the face's fallbacks it looks up are kept for every thread.
    const QFont font = QGuiApplication::font();
    m_fonts = std::thread([font, families] {
        QFontDatabase::families();
        QFontMetrics(font).height();
        for (const QString& family : families)
            QFontMetrics(QFont(family)).height();
    });
    // Writing and reading a picture asks every image plugin whether it handles the format, which
    // loads them; they stay loaded for the whole program.
    m_images = std::thread([] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImage(1, 1, QImage::Format_ARGB32).save(&buffer, "PNG");
        QImage::fromData(buffer.data(), "PNG");
    });
}

StartupWarmUp::~StartupWarmUp() {
    for (std::thread* thread : {&m_fonts, &m_images})
        if (thread->joinable())
            thread->join();
}

} // namespace fw::qt
