#pragma once

#include <string>

class COrvaneDoc;

// The two files through which the main program hands a compensation-file export to the export
// program: the document image ("TempFile.txt", byte for byte the document's ".ovd" file) and the
// target path ("TempName.txt", without a line end). Both lie in the private per-user folder and
// are left in place after an export.
class CHandOverFiles {
public:
    // Empty, with the refusal in error, when the private folder cannot be made safe.
    static std::string ImagePath(std::string* error = nullptr);
    static std::string NamePath(std::string* error = nullptr);

    // Write the current in-memory document (saved or not) and the target path; false with the
    // cause in error (the system's text, or why the private folder is refused).
    static bool WriteImage(const COrvaneDoc& doc, std::string& error);
    static bool WriteName(const std::string& targetPath, std::string& error);
    // The target path: everything up to the first line feed or the end of the file.
    static bool ReadName(std::string& targetPath, std::string& error);

private:
    static std::string InPrivateFolder(const char* name, std::string* error);
};
