#include "document/DocumentBase.h"

#include "document/DocumentClasses.h"
#include "document/DocumentView.h"
#include "document/FileChooser.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <unistd.h>

namespace {

// Longer file names are shortened in the middle for the title.
constexpr size_t kTitleChars = 100;

} // namespace

CDocumentBase::CDocumentBase(std::string untitledName, std::string filter, std::string extension)
    : m_untitledName(std::move(untitledName)), m_filter(std::move(filter)), m_extension(std::move(extension)),
      m_title(m_untitledName) {}

void CDocumentBase::ReportFileFailure(const std::string& what, const std::string& path,
                                      const std::string& cause, unsigned icon) {
    fw::MessageBox(
        fw::Format("%s\n\n%s\n\nCause: %s", what.c_str(), fw::Paths::ToLatin1(path).c_str(), cause.c_str()),
        icon);
}

void CDocumentBase::SetPathName(const std::string& path, bool setTitle) {
    m_pathName = path;
    if (!setTitle)
        return;
    std::string name = path.substr(path.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    // The title is a text of the window, not a path: a line break or an endless name stays on one line.
    SetTitle(fw::Paths::DisplayText(name, kTitleChars));
}

void CDocumentBase::AddView(CDocumentView* view) {
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CDocumentBase::RemoveView(CDocumentView* view) {
    std::erase(m_views, view);
}

void CDocumentBase::UpdateAllViews(CDocumentView* sender, int hint) {
    // A view may leave while it is told.
    const std::vector<CDocumentView*> views = m_views;
    for (CDocumentView* view : views)
        if (view != sender && std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->OnUpdate(sender, hint);
}

bool CDocumentBase::NewDocument() {
    if (!SaveModified())
        return false;
    SetTitle(m_untitledName);
    return OnNewDocument();
}

bool CDocumentBase::OpenDocument(const std::string& path) {
    if (!SaveModified())
        return false;
    m_contentsLost = false;
    if (!OnOpenDocument(path)) {
        // A damaged file has emptied the document: it starts over as a new one.
        if (m_contentsLost) {
            SetTitle(m_untitledName);
            OnNewDocument();
        }
        return false;
    }
    SetPathName(fw::Paths::Canonical(path));
    return true;
}

bool CDocumentBase::OnNewDocument() {
    DeleteContents();
    m_pathName.clear();
    RememberFile({}, {});
    SetModifiedFlag(false);
    return true;
}

bool CDocumentBase::OnOpenDocument(const std::string& path) {
    std::string error;
    // The file as it was before its first byte was read: a change made while it is read shows
    // as a change on disk afterwards.
    fw::FileStamp opened;
    const int fd = fw::OpenRegularFile(path, opened, &error);
    if (fd < 0) {
        ReportFileFailure("Failed to open document.", path, error, fw::MB_ICONEXCLAMATION);
        return false;
    }
    DeleteContents();
    m_contentsLost = true;
    // Parsed as it is read: a document of hundreds of megabytes is never held whole in memory.
    try {
        fw::ArchiveReader ar(fd, opened.size, DocumentClasses());
        Serialize(ar);
    } catch (const std::exception& e) {
        close(fd);
        DeleteContents();
        SetModifiedFlag(false);
        ReportFileFailure("Failed to open document.", path, e.what(), fw::MB_ICONEXCLAMATION);
        return false;
    }
    RememberFile(path, opened);
    close(fd);
    m_contentsLost = false;
    m_imageSize = size_t(opened.size);
    SetModifiedFlag(false);
    return true;
}

bool CDocumentBase::WriteImage(const std::string& path, std::string& error) const {
    fw::ArchiveWriter ar;
    return WriteImage(path, ar, error);
}

bool CDocumentBase::WriteImage(const std::string& path, fw::ArchiveWriter& ar, std::string& error,
                               fw::FileStamp* written) const {
    // A document too big for memory fails like any write: the old file stays as it was.
    try {
        // About as large as the image last read or written; it grows from there when it must.
        ar.Reserve(m_imageSize + m_imageSize / 8);
        Serialize(ar);
    } catch (const std::bad_alloc&) {
        error = kNoMemoryText;
        return false;
    } catch (const std::length_error&) {
        error = kNoMemoryText;
        return false;
    }
    return fw::WriteFileAtomic(path, ar.Bytes(), &error, written);
}

void CDocumentBase::RememberFile(const std::string& path, const fw::FileStamp& stamp) {
    m_stampPath = path.empty() ? std::string() : fw::Paths::Canonical(path);
    m_stamp = stamp;
}

bool CDocumentBase::ChangedOnDiskSince(const std::string& path) const {
    if (m_stampPath.empty() || !m_stamp.exists || fw::Paths::Canonical(path) != m_stampPath)
        return false;
    const fw::FileStamp now = fw::FileStamp::Of(path);
    return now.exists && now != m_stamp;
}

bool CDocumentBase::OnSaveDocument(const std::string& path) {
    m_lastSaveError.clear();
    fw::ArchiveWriter ar;
    fw::FileStamp written;
    if (!WriteImage(path, ar, m_lastSaveError, &written))
        return false;
    RememberFile(path, written);
    m_imageSize = ar.Bytes().size();
    SetModifiedFlag(false);
    OnDocumentWritten(path, ar.Bytes());
    return true;
}

bool CDocumentBase::DoSave(const std::string& path, bool replace) {
    m_lastSaveError.clear();
    std::string target = path;
    const bool asked = target.empty();
    if (asked) {
        std::string proposed = m_pathName;
        if (proposed.empty()) {
            // The title is a text of the window; the proposed name is a path.
            proposed = fw::Paths::FromLatin1(m_title.substr(0, m_title.find_first_of(":/\\")));
            while (!proposed.empty() && proposed.back() == '*')
                proposed.pop_back();
            if (!proposed.empty())
                proposed += m_extension;
        }
        if (!m_chooser || !m_chooser->ChooseSaveFile(proposed, m_filter, m_extension, target) ||
            target.empty())
            return false;
    }
    if (!OnSaveDocument(target)) {
        // Saves to a known path are reported by their caller.
        if (asked)
            ReportFileFailure("Failed to save document.", target, m_lastSaveError, fw::MB_ICONEXCLAMATION);
        return false;
    }
    if (replace)
        SetPathName(target);
    return true;
}
