/*
 * Places the two hand-over files in the private folder and writes or reads them. Each path call
 * returns empty with the cause in error when the private folder is refused, and every write or
 * read then stops with false. ReadName keeps only the text before the first line feed, so a line
 * end added to the file does not become part of the path.
 */
#include "exporter/HandOverFiles.h"

#include "document/OrvaneDoc.h"
#include "framework/core/FileIO.h"
#include "framework/core/Paths.h"

#include <vector>

std::string CHandOverFiles::InPrivateFolder(const char* name, std::string* error) {
    const std::string folder = fw::Paths::PrivateFolder(error);
    return folder.empty() ? std::string() : fw::Paths::Join(folder, name);
}

std::string CHandOverFiles::ImagePath(std::string* error) {
    return InPrivateFolder("TempFile.txt", error);
}

std::string CHandOverFiles::NamePath(std::string* error) {
    return InPrivateFolder("TempName.txt", error);
}

bool CHandOverFiles::WriteImage(const COrvaneDoc& doc, std::string& error) {
    const std::string path = ImagePath(&error);
    // The same archive a save writes; the document's own file, path and modified flag stay.
    return !path.empty() && doc.WriteImage(path, error);
}

bool CHandOverFiles::WriteName(const std::string& targetPath, std::string& error) {
    const std::string path = NamePath(&error);
    // The target path is written as the whole file content, with no line end added.
    return !path.empty() && fw::WriteFileAtomic(path, targetPath, &error);
}

bool CHandOverFiles::ReadName(std::string& targetPath, std::string& error) {
    const std::string path = NamePath(&error);
    std::vector<uint8_t> bytes;
    if (path.empty() || !fw::ReadFileBytes(path, bytes, &error))
        return false;
    // The bytes are taken as they stand, without decoding; an empty file gives an empty path and
    // true.
    targetPath.assign(bytes.begin(), bytes.end());
    const size_t lineFeed = targetPath.find('\n');
    if (lineFeed != std::string::npos)
        targetPath.resize(lineFeed);
    return true;
}
