/*
 * Keeps the program's settings in an INI file through one QSettings object, each value under the
 * key "section/name", with section and name taken as Latin-1 text. Every call that touches that
 * object holds m_mutex, so the store may be used from several threads. The Find methods read
 * through Value and return nothing when the key is absent, or, for integers, when its text does
 * not convert. Flush writes pending changes, and on the first access error it tells the operator
 * the file's name and the cause WriteCause finds by probing the folder.
 */
#include "framework/qt/QtSettingsStore.h"

#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"
#include "framework/qt/QtText.h"

#include <unistd.h>

namespace fw::qt {

namespace {
// Section "Grid" and name "Step" give "Grid/Step", which QSettings keeps as key Step in group
// [Grid].
QString Key(const std::string& section, const std::string& name) {
    return ToQString(section) + "/" + ToQString(name);
}

// Why the file could not be written, as the system says it: QSettings tells only that it failed.
// A file made beside it shows what the folder refuses (for the superuser as well).
std::string WriteCause(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "/etc/app.conf" gives "/etc", "/app.conf" gives "/", and a bare "app.conf" gives ".", the
    // current folder.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string probe, error;
    // CreateNewFile is handed a function that names the probe after the number n it passes in;
    // when no probe can be made, its error text is the cause.
    const int fd = CreateNewFile([&](int n) { return Paths::Join(folder, Format(".settings-probe-%i", n)); },
                                 probe, &error, 0600);
    if (fd < 0)
        return error;
    // The folder takes new files, so the probe is closed and removed at once, leaving nothing
    // behind.
    close(fd);
    unlink(probe.c_str());
    // An existing file that cannot be written gives the system's own reason, taken from errno as
    // set by access.
    if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0)
        return SystemErrorText(errno);
    // Both the folder and the file accept writing, so the only cause left is a write that stopped
    // short.
    return "The file system did not take the whole file.";
}

} // namespace

// The path goes through ToQPath because it is file-system bytes, not Latin-1 text.
QtSettingsStore::QtSettingsStore()
    : QtSettingsStore(ToQPath(Paths::Join(Paths::ConfigHome(), "Trelmark/Orvane.conf"))) {}

QtSettingsStore::QtSettingsStore(const QString& fileName)
    : m_settings(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

QVariant QtSettingsStore::Value(const std::string& section, const std::string& name) const {
    // Only the read itself is locked; the Find methods convert the returned QVariant after the
    // lock is released.
    std::lock_guard lock(m_mutex);
    return m_settings->value(Key(section, name));
}

std::optional<int> QtSettingsStore::FindInt(const std::string& section, const std::string& name) const {
    QVariant v = Value(section, name);
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    // Text such as "abc" leaves ok false and yields nothing rather than 0.
    int i = v.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return i;
}

std::optional<std::string> QtSettingsStore::FindText(const std::string& section,
                                                     const std::string& name) const {
    QVariant v = Value(section, name);
    if (!v.isValid())
        return std::nullopt;
    return FromQString(v.toString());
}

std::optional<std::vector<uint8_t>> QtSettingsStore::FindBlob(const std::string& section,
                                                              const std::string& name) const {
    QVariant v = Value(section, name);
    if (!v.isValid())
        return std::nullopt;
    QByteArray b = v.toByteArray();
    return std::vector<uint8_t>(b.begin(), b.end());
}

void QtSettingsStore::SetInt(const std::string& section, const std::string& name, int value) {
    std::lock_guard lock(m_mutex);
    m_settings->setValue(Key(section, name), value);
}

void QtSettingsStore::SetText(const std::string& section, const std::string& name, const std::string& value) {
    std::lock_guard lock(m_mutex);
    m_settings->setValue(Key(section, name), ToQString(value));
}

void QtSettingsStore::SetBlob(const std::string& section, const std::string& name,
                              const std::vector<uint8_t>& value) {
    std::lock_guard lock(m_mutex);
    m_settings->setValue(Key(section, name),
                         QByteArray(reinterpret_cast<const char*>(value.data()), qsizetype(value.size())));
}

void QtSettingsStore::Remove(const std::string& section, const std::string& name) {
    std::lock_guard lock(m_mutex);
    m_settings->remove(Key(section, name));
}

void QtSettingsStore::RemoveSection(const std::string& section) {
    std::lock_guard lock(m_mutex);
    // Removing the bare section name drops the whole group with all of its keys.
    m_settings->remove(ToQString(section));
}

std::vector<std::string> QtSettingsStore::Names(const std::string& section) const {
    std::lock_guard lock(m_mutex);
    // The current group belongs to the shared QSettings object, so beginGroup and endGroup stay
    // within one lock; childKeys lists only the keys directly in the group, not its subgroups.
    m_settings->beginGroup(ToQString(section));
    QStringList keys = m_settings->childKeys();
    m_settings->endGroup();
    std::vector<std::string> names;
    for (const QString& k : keys)
        names.push_back(FromQString(k));
    return names;
}

void QtSettingsStore::Flush() {
    std::string path;
    {
        std::lock_guard lock(m_mutex);
        m_settings->sync();
        // m_toldNotWritten makes the message appear once; each later failure returns silently.
        if (m_settings->status() != QSettings::AccessError || m_toldNotWritten)
            return;
        m_toldNotWritten = true;
        // The file name is copied under the lock, because the message is shown after the lock is
        // released.
        path = FromQPath(m_settings->fileName());
    }
    // Outside the lock: the box's own settings may be read while it shows.
    MessageBox(Format(kNotWrittenFormat, Paths::ToLatin1(path).c_str(), WriteCause(path).c_str()),
               MB_ICONEXCLAMATION);
}

QString QtSettingsStore::FileName() const {
    std::lock_guard lock(m_mutex);
    return m_settings->fileName();
}

} // namespace fw::qt
