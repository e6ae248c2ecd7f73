#pragma once

#include <QString>

#include <string>

namespace fw::qt {

// The program keeps its texts as 8-bit Latin-1 bytes; windows show them as Qt strings.
inline QString ToQString(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }
inline std::string FromQString(const QString& s) {
    QByteArray b = s.toLatin1();
    return std::string(b.constData(), size_t(b.size()));
}

} // namespace fw::qt
