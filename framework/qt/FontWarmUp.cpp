#include "framework/qt/FontWarmUp.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

namespace fw::qt {

FontWarmUp::FontWarmUp() {
    if (!QGuiApplication::instance())
        return;
    // The database is shared and guarded by Qt; the font's own engine stays with this thread, but
    // the list and the face's fallbacks it looks up are kept for every thread.
    const QFont font = QGuiApplication::font();
    m_thread = std::thread([font] {
        QFontDatabase::families();
        QFontMetrics(font).height();
    });
}

FontWarmUp::~FontWarmUp() {
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace fw::qt
