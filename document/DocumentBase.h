#pragma once

#include "framework/core/FileIO.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fw {
class ArchiveReader;
class ArchiveWriter;
} // namespace fw

class CDocumentView;
class CFileChooser;

// The file side of a single document: its title, its file path, the modified flag, the views
// that show it, and the routines that read it from and write it to its file (the write always
// through a temporary file, so a failed save never damages the file it replaces).
class CDocumentBase {
public:
    // The document type's texts: the untitled name, the file dialog filter and the extension.
    CDocumentBase(std::string untitledName, std::string filter, std::string extension);
    virtual ~CDocumentBase() = default;
    CDocumentBase(const CDocumentBase&) = delete;
    CDocumentBase& operator=(const CDocumentBase&) = delete;

    const std::string& GetTitle() const { return m_title; }
    virtual void SetTitle(const std::string& title) { m_title = title; }
    const std::string& GetUntitledName() const { return m_untitledName; }
    const std::string& GetPathName() const { return m_pathName; }
    // With setTitle the title becomes the file's name without its extension.
    void SetPathName(const std::string& path, bool setTitle = true);
    bool IsModified() const { return m_modified; }
    virtual void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    void AddView(CDocumentView* view);
    void RemoveView(CDocumentView* view);
    // Tells every view but the sender.
    void UpdateAllViews(CDocumentView* sender, int hint);
    // The save dialog; without one every save that must ask counts as cancelled.
    void SetFileChooser(CFileChooser* chooser) { m_chooser = chooser; }

    // The File New and File Open commands: ask to save changes first, then start over or read.
    bool NewDocument();
    bool OpenDocument(const std::string& path);

    // Empties the document (DeleteContents), forgets its path and clears the modified flag.
    virtual bool OnNewDocument();
    // Reads the file; a file that cannot be read is reported and leaves the document as it was, a
    // damaged one is reported and leaves it empty.
    virtual bool OnOpenDocument(const std::string& path);
    // Writes the file whole; false (document still modified) when it could not be written.
    virtual bool OnSaveDocument(const std::string& path);
    virtual void DeleteContents() {}
    // Whether a close or a replacement of the document may go on.
    virtual bool SaveModified() { return true; }

    // Saves to the path, or with an empty path to a file the operator picks; with replace the
    // document takes the new path (and title). False when cancelled or not written.
    bool DoSave(const std::string& path, bool replace = true);
    // Why the last save failed (the system's text).
    const std::string& GetLastSaveError() const { return m_lastSaveError; }
    // True when the file at the path is the one this document last read or wrote and has been
    // written since by someone else (another instance of the program, an editor): saving over it
    // would throw that away.
    bool ChangedOnDiskSince(const std::string& path) const;

    // The image written whole to the path, the file left as it was when that fails (false, with the
    // reason in error). The document, its path and its modified flag stay as they are.
    bool WriteImage(const std::string& path, std::string& error) const;

    // The document image: exactly what its file holds.
    virtual void Serialize(fw::ArchiveWriter& ar) const = 0;
    virtual void Serialize(fw::ArchiveReader& ar) = 0;

protected:
    // "<what>\n\n<file>\n\nCause: <cause>" in a box with the icon.
    static void ReportFileFailure(const std::string& what, const std::string& path, const std::string& cause,
                                  unsigned icon);

    // After the save has written the file whole: the bytes it holds, still in memory.
    virtual void OnDocumentWritten(const std::string& /*path*/, const std::vector<uint8_t>& /*bytes*/) {}

private:
    // Why a save, or any image of the document, failed when it did not fit into memory.
    static constexpr const char* kNoMemoryText = "There is not enough memory to write the document.";

    // WriteImage through the caller's archive, which holds the image afterwards.
    bool WriteImage(const std::string& path, fw::ArchiveWriter& ar, std::string& error,
                    fw::FileStamp* written = nullptr) const;
    void RememberFile(const std::string& path, const fw::FileStamp& stamp);

    size_t m_imageSize = 0; // bytes of the file image last read or written
    std::string m_untitledName;
    std::string m_filter;
    std::string m_extension;
    std::string m_title;
    std::string m_pathName;
    bool m_modified = false;
    std::vector<CDocumentView*> m_views;
    CFileChooser* m_chooser = nullptr;
    std::string m_lastSaveError;
    bool m_contentsLost = false; // an open emptied the document before it failed
    // The file as this document last read or wrote it, by its canonical path.
    std::string m_stampPath;
    fw::FileStamp m_stamp;
};
