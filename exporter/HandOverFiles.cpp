#include "exporter/HandOverFiles.h"

#include "document/OrvaneDoc.h"
#include "framework/core/FileIO.h"
#include "framework/core/Paths.h"

#include <cerrno>
#include <vector>

std::string CHandOverFiles::InPrivateFolder(const char* name) {
    const std::string folder = fw::Paths::PrivateFolder();
    return folder.empty() ? std::string() : fw::Paths::Join(folder, name);
}

std::string CHandOverFiles::ImagePath() {
    return InPrivateFolder("TempFile.txt");
}

std::string CHandOverFiles::NamePath() {
    return InPrivateFolder("TempName.txt");
}

bool CHandOverFiles::WriteImage(const COrvaneDoc& doc, std::string& error) {
    const std::string path = ImagePath();
    if (path.empty()) {
        error = fw::SystemErrorText(EACCES);
        return false;
    }
    // The same archive a save writes; the document's own file, path and modified flag stay.
    return doc.WriteImage(path, error);
}

bool CHandOverFiles::WriteName(const std::string& targetPath, std::string& error) {
    const std::string path = NamePath();
    if (path.empty()) {
        error = fw::SystemErrorText(EACCES);
        return false;
    }
    return fw::WriteFileAtomic(path, targetPath, &error);
}

bool CHandOverFiles::ReadName(std::string& targetPath, std::string& error) {
    const std::string path = NamePath();
    std::vector<uint8_t> bytes;
    if (path.empty()) {
        error = fw::SystemErrorText(EACCES);
        return false;
    }
    if (!fw::ReadFileBytes(path, bytes, &error))
        return false;
    targetPath.assign(bytes.begin(), bytes.end());
    const size_t lineFeed = targetPath.find('\n');
    if (lineFeed != std::string::npos)
        targetPath.resize(lineFeed);
    return true;
}
