/*
 * Writes the machine's position into a one-line file and reads X, Y and Z back from such a file.
 * Each write creates a fresh temporary file beside the target and renames it over the old one.
 * Publish skips the write when the formatted text matches the last text written, so Remove clears
 * m_written; otherwise the next Publish of the same position would not recreate the file.
 */
#include "standins/cmmcontroller/MachinePositionFile.h"

#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"
#include "standins/vtxapp/StandinStateFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

CMachinePositionFile::CMachinePositionFile(const std::string& folder)
    : m_path(fw::Paths::Join(folder, kName)) {}

bool CMachinePositionFile::Publish(const std::array<double, 4>& position, std::string* error) {
    const std::string text =
        fw::Format("position = %.6f %.6f %.6f %.6f\n", position[0], position[1], position[2], position[3]);
    // The comparison is on the formatted text with six decimals, so two positions that differ only
    // below a millionth count as the same and write nothing.
    if (text == m_written)
        return true;
    // A hand-over between two running programs: no sync, which only a crash of the whole system
    // would miss.
    std::string temporary;
    // CreateNewFile gets a name maker (m_path plus ".new" and a number) and reports the name it
    // used in temporary.
    const int fd =
        fw::CreateNewFile([&](int n) { return m_path + fw::Format(".new%d", n); }, temporary, error, 0600);
    if (fd < 0)
        return false;
    const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
    // errno is saved here because close may overwrite it; the error reported is the write's when
    // the write fell short, else whatever close or rename left.
    const int writeError = errno;
    if (close(fd) != 0 || !written || std::rename(temporary.c_str(), m_path.c_str()) != 0) {
        if (error)
            *error = std::strerror(written ? errno : writeError);
        // The temporary is removed on each failure, so no half-finished ".new" file is left beside
        // the published one.
        unlink(temporary.c_str());
        return false;
    }
    m_written = text;
    return true;
}

void CMachinePositionFile::Remove() {
    unlink(m_path.c_str());
    m_written.clear();
}

bool CMachinePositionFile::Read(const std::string& folder, std::array<double, 3>& position) {
    const StandinStateFile file(fw::Paths::Join(folder, kName));
    // An empty position value means false; otherwise the value is parsed as a point.
    if (file.Get("position", "").empty())
        return false;
    position = file.GetPoint("position");
    return true;
}
