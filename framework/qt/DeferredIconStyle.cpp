#include "framework/qt/DeferredIconStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <optional>

namespace fw::qt {

namespace {

// Asks the style for the icon the first time it is drawn or measured, then hands every request to it.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(const QProxyStyle& style, QStyle::StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget)
        : m_style(&style), m_which(which), m_widget(widget) {
        if (option) {
            m_option = *option;
            m_option->styleObject = nullptr; // it may be gone by then
        }
    }

    // The rectangle is already fitted to the icon's size; the style's arrows are pictures, drawn
    // as the style draws them, at that size in device pixels.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, Icon().pixmap(rect.size(), ratio, mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // The size asked for is in device pixels; the icon takes it in the window's own.
        return Icon().pixmap(scale > 0 ? size / scale : size, scale, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        Icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        Icon().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    // Asked of every button as it is laid out; the common style has a picture for each arrow.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("fw::qt::DeferredIcon"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    QIcon& Icon() {
        if (!m_icon) {
            // A style replaced since is asked no more.
            const QStyle* base = m_style ? m_style->baseStyle() : nullptr;
            m_icon = base ? base->standardIcon(m_which, m_option ? &*m_option : nullptr, m_widget) : QIcon();
        }
        return *m_icon;
    }

    QPointer<const QProxyStyle> m_style;
    QStyle::StandardPixmap m_which;
    QPointer<const QWidget> m_widget;
    std::optional<QStyleOption> m_option;
    std::optional<QIcon> m_icon;
};

} // namespace

DeferredIconStyle::DeferredIconStyle(QStyle* base) : QProxyStyle(base) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    return QIcon(new DeferredIconEngine(*this, icon, option, widget));
}

void DeferredIconStyle::Install() {
    QStyle* current = QApplication::style();
    if (!dynamic_cast<DeferredIconStyle*>(current))
        QApplication::setStyle(new DeferredIconStyle(current ? QStyleFactory::create(current->name()) : nullptr));
}

} // namespace fw::qt
