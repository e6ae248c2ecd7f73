#pragma once

#include "framework/core/SettingsStore.h"

#include <QSettings>

#include <memory>
#include <mutex>

namespace fw::qt {

// The per-user settings file in place of the registry: INI format, organisation "Trelmark",
// application "Orvane" ($XDG_CONFIG_HOME/Trelmark/Orvane.conf), one group per section.
class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore();
    // A settings file of its own (other programs' sections, tests).
    explicit QtSettingsStore(const QString& fileName);

    std::optional<int> FindInt(const std::string& section, const std::string& name) const override;
    std::optional<std::string> FindText(const std::string& section, const std::string& name) const override;
    std::optional<std::vector<uint8_t>> FindBlob(const std::string& section,
                                                 const std::string& name) const override;
    void SetInt(const std::string& section, const std::string& name, int value) override;
    void SetText(const std::string& section, const std::string& name, const std::string& value) override;
    void SetBlob(const std::string& section, const std::string& name, const std::vector<uint8_t>& value) override;
    void Remove(const std::string& section, const std::string& name) override;
    void RemoveSection(const std::string& section) override;
    std::vector<std::string> Names(const std::string& section) const override;
    // Writes the changes to the file; a file that cannot be written is told to the operator once,
    // with its name and the cause.
    void Flush() override;
    static constexpr const char* kNotWrittenFormat =
        "Orvane's settings could not be written to the file\n%s\n\nCause: %s\n\n"
        "Settings changed while Orvane runs are lost when it ends.";

    QString FileName() const;

private:
    QVariant Value(const std::string& section, const std::string& name) const;

    mutable std::mutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
    bool m_toldNotWritten = false;
};

} // namespace fw::qt
