#include "framework/qt/FileIcon.h"

#include "framework/qt/PictureSheets.h"
#include "framework/qt/PngPicture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <map>
#include <optional>
#include <utility>

namespace fw::qt {

namespace {

// Hands every request to the icon of the file, made on the first one, but for the sizes a picture
// was drawn for ahead.
class FileIconEngine : public QIconEngine {
public:
    FileIconEngine(QString fileName, std::shared_ptr<PictureSheets> sheets)
        : m_fileName(std::move(fileName)), m_sheets(std::move(sheets)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const bool plain = !painter->device() || painter->device()->devicePixelRatio() == 1.0;
        if (plain && Ready(rect.size(), state))
            painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
        else
            Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap* ready = Ready(size, state);
        return ready ? ready->size() : Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap* ready = Ready(size, state);
        if (!ready)
            return Icon().pixmap(size, 1.0, mode, state);
        if (mode == QIcon::Normal)
            return *ready;
        // Greyed or highlighted by the style, as the icon of the drawing would be.
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, *ready, &option);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        if (scale == 1.0)
            return pixmap(size, mode, state);
        // The size asked for is in device pixels; the icon takes it in the window's own.
        return Icon().pixmap(scale > 0 ? size / scale : size, scale, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        m_onlyTheFile = false;
        Icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        m_onlyTheFile = false;
        Icon().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        const QList<QSize> ready = m_onlyTheFile ? ReadySizes() : QList<QSize>();
        return ready.isEmpty() ? Icon().availableSizes(mode, state) : ready;
    }
    // Asked of every icon a menu or a toolbar lays out: a file that is there is taken as an icon.
    bool isNull() override { return m_icon ? m_icon->isNull() : !QFile::exists(m_fileName); }
    QString key() const override { return QStringLiteral("fw::qt::FileIcon"); }
    QIconEngine* clone() const override { return new FileIconEngine(*this); }

private:
    QIcon& Icon() {
        if (!m_icon)
            m_icon = QIcon(m_fileName);
        return *m_icon;
    }
    // The picture drawn ahead for that size, if there is one; looked for once per size. The file
    // alone draws alike on and off (a checked toolbar button), what was added may not.
    const QPixmap* Ready(QSize size, QIcon::State state) {
        if (state != QIcon::Off && !m_onlyTheFile)
            return nullptr;
        auto [it, added] = m_ready.try_emplace({size.width(), size.height()});
        if (added) {
            if (m_sheets)
                it->second = m_sheets->Find(m_fileName, size);
            const QString name = ReadyPictureName(m_fileName, size);
            // The window system takes these as the window is first shown.
            if (it->second.isNull() && QFile::exists(name))
                it->second = PngPicture(name);
        }
        return it->second.isNull() ? nullptr : &it->second;
    }
    // The sizes of the pictures drawn ahead one to a file, in the folders named after their size.
    QList<QSize> ReadySizes() const {
        const QFileInfo file(m_fileName);
        QList<QSize> sizes;
        for (const QString& folder : QDir(file.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QStringList wh = folder.split('x');
            bool w = false, h = false;
            const QSize size = wh.size() == 2 ? QSize(wh[0].toInt(&w), wh[1].toInt(&h)) : QSize();
            if (w && h && QFile::exists(ReadyPictureName(m_fileName, size)))
                sizes.push_back(size);
        }
        return sizes;
    }

    QString m_fileName;
    std::shared_ptr<PictureSheets> m_sheets;
    std::optional<QIcon> m_icon;
    std::map<std::pair<int, int>, QPixmap> m_ready;
    bool m_onlyTheFile = true;
};

} // namespace

QString ReadyPictureName(const QString& fileName, QSize size) {
    const QFileInfo file(fileName);
    return QStringLiteral("%1/%2x%3/%4.png")
        .arg(file.path())
        .arg(size.width())
        .arg(size.height())
        .arg(file.completeBaseName());
}

QIcon FileIcon(const QString& fileName, std::shared_ptr<PictureSheets> sheets) {
    return QIcon(new FileIconEngine(fileName, std::move(sheets)));
}

} // namespace fw::qt
