#pragma once

#include <functional>
#include <string>

class QWidget;

// The file dialog through which a record is imported from or exported to its own file.
struct RecordFileKind {
    const char* filter;     // "label |pattern||"
    const char* extension;  // without the dot
    const char* title;
    std::string folder;     // where the dialog starts
};

// Asks for the file; false when the operator cancels. Tests put their own in its place.
using RecordFileChooser =
    std::function<bool(QWidget* parent, const RecordFileKind& kind, bool import, std::string& path)>;

// Qt's own file dialog with "Import" or "Export" on its OK button; an import needs an existing file.
bool ChooseRecordFile(QWidget* parent, const RecordFileKind& kind, bool import, std::string& path);

// The folder of the laser files, where offsets and deflections are kept.
std::string LaserFilesFolder();
