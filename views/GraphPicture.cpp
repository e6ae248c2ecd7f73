/*
 * Keeps one image of the last picture and copies it when a later paint has the same key and target
 * format. A paint that Copyable rejects clears the kept image and key, so the caller draws
 * directly.
 */
#include "views/GraphPicture.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

bool CGraphPicture::Copy(QPainter& painter, const Key& key, const std::function<void(QPainter&)>& draw) {
    if (!Copyable(painter, key.drawing)) {
        m_image = QImage();
        m_key.reset();
        return false;
    }
    // Drawn in the target's own format, so text comes out as it would there.
    const QImage::Format format = static_cast<const QImage*>(painter.paintEngine()->paintDevice())->format();
    const bool again = m_key == key && m_format == format;
    if (!again || m_image.isNull()) {
        m_key = key;
        m_format = format;
        // With kSecondPaint, the first paint of a new key only records it and returns false; a
        // second paint with that key finds again true and a null image, and draws the picture.
        if (!again && m_keep == Keep::kSecondPaint) {
            m_image = QImage();
            return false;
        }
        m_image = QImage(key.drawing.size(), format);
        QPainter image(&m_image);
        image.setRenderHints(QPainter::RenderHints(key.hints));
        // Shifted so the drawing rectangle's top-left lands at the image's origin.
        image.translate(-key.drawing.topLeft());
        draw(image);
    }
    painter.drawImage(key.drawing.topLeft(), m_image);
    return true;
}

bool CGraphPicture::Copyable(const QPainter& painter, const QRect& drawing) {
    const QPaintDevice* device = painter.device();
    const QPaintEngine* engine = painter.paintEngine();
    if (!device || !engine || engine->type() != QPaintEngine::Raster || device->devicePixelRatio() != 1.0)
        return false;
    // What the engine paints on: the image itself, or a window's backing store.
    const QPaintDevice* target = engine->paintDevice();
    if (!target || target->devType() != QInternal::Image || target->devicePixelRatio() != 1.0)
        return false;
    const QImage::Format format = static_cast<const QImage*>(target)->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QTransform t = painter.transform();
    const QTransform d = painter.deviceTransform();
    // Only whole-pixel translations qualify, so the copied pixels line up exactly.
    if (!t.isIdentity() || d.type() > QTransform::TxTranslate || d.dx() != std::round(d.dx()) ||
        d.dy() != std::round(d.dy()))
        return false;
    return painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0 &&
           !painter.hasClipping() && !drawing.isEmpty() &&
           drawing == QRect(0, 0, device->width(), device->height());
}
