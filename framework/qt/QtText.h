#pragma once

#include <QFile>
#include <QString>

#include <string>

namespace fw::qt {

// The program keeps its texts as 8-bit Latin-1 bytes; windows show them as Qt strings.
inline QString ToQString(const std::string& s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}
inline std::string FromQString(const QString& s) {
    QByteArray b = s.toLatin1();
    return std::string(b.constData(), size_t(b.size()));
}

// Paths are the file system's bytes (UTF-8), not record texts: they reach Qt and come back through
// these two, never through the Latin-1 pair above.
inline QString ToQPath(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}
inline std::string FromQPath(const QString& path) {
    const QByteArray b = QFile::encodeName(path);
    return std::string(b.constData(), size_t(b.size()));
}

} // namespace fw::qt
