#include "standins/volcompcommon/StandinScript.h"

#include "framework/core/FileIO.h"
#include "framework/core/Paths.h"

#include <cstdlib>
#include <strings.h>

namespace {

bool Listed(const std::string& list, const std::string& entry) {
    size_t pos = 0;
    while (pos < list.size()) {
        size_t end = list.find_first_of(" \t\r\n,;", pos);
        if (end == std::string::npos)
            end = list.size();
        // The length check makes only whole entries match, so listing "TKVolcomp.CompMap.Value"
        // does not make creating "TKVolcomp.CompMap" fail. The end > pos test skips the empty
        // token between two adjacent separators.
        if (end > pos && end - pos == entry.size() &&
            strncasecmp(list.c_str() + pos, entry.c_str(), entry.size()) == 0)
            return true;
        pos = end + 1;
    }
    return false;
}

} // namespace

StandinScript::StandinScript(const std::string& storePath) {
    // A set, non-empty variable wins over the store path.
    const char* dir = getenv("ORVANE_STANDIN_DIR");
    if (dir && *dir) {
        m_folder = dir;
    } else {
        // A store path without a slash gives "./Standins".
        size_t slash = storePath.rfind('/');
        std::string storeFolder = slash == std::string::npos ? "." : storePath.substr(0, slash);
        m_folder = fw::Paths::Join(storeFolder, "Standins");
    }
}

bool StandinScript::Fails(const std::string& progId, const std::string& member) const {
    const std::string entry = member.empty() ? progId : progId + "." + member;
    if (const char* env = getenv("ORVANE_STANDIN_FAIL"); env && Listed(env, entry))
        return true;
    std::vector<uint8_t> bytes;
    // A missing or unreadable fail.txt means no failure.
    if (!fw::ReadFileBytes(fw::Paths::Join(m_folder, "fail.txt"), bytes))
        return false;
    return Listed(std::string(bytes.begin(), bytes.end()), entry);
}
