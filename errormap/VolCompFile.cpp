/*
 * Implements the path check and map ownership of the compensation-file base. Write stats the
 * target and refuses a path it cannot stat, a directory, or a file with no write bit; a missing
 * file is the exception and is accepted. It then asks before replacing a writable file unless
 * m_check says otherwise. Declined lets callers tell the operator's No apart from an error. Load
 * only checks that the file exists.
 */
#include "errormap/VolCompFile.h"

#include "errormap/ErrorMap.h"
#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

const char* const kReadOnlyMessage =
    "The file could not be saved because there\nis an existing read-only file "
    "with the same name.\nPlease select a different file name.";
const char* const kOverwriteQuestion =
    "A file with the same filename exists already.\nDo you want to overwrite this file?";

} // namespace

CVolCompFile::~CVolCompFile() {
    if (m_ownsMap)
        delete m_map;
}

void CVolCompFile::SetErrorMap(CErrorMap* map) {
    // An owned map is deleted unless it is the one being attached. After the call the writer never
    // owns its map.
    if (m_ownsMap && map != m_map)
        delete m_map;
    m_map = map;
    m_ownsMap = 0;
}

void CVolCompFile::TraceRefusal() const {
    if (!m_check.traceRefusal)
        return;
    if (fw::EventLog* log = fw::Context().eventLog) {
        log->Write(kRefusalTrace, fw::kEventInformation, 0);
        log->Write(kRefusalTrace, fw::kEventInformation, 120);
    }
}

int CVolCompFile::Write(const std::string& path) {
    // Reset on every call so that Declined describes only this Write.
    m_declined = false;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        const int error = errno;
        // A missing file means a new file, which needs no question.
        if (error == ENOENT)
            return 1;
        fw::MessageBox(fw::Format(kNotWrittenFormat, path.c_str(), fw::SystemErrorText(error).c_str()),
                       fw::MB_ICONHAND);
        TraceRefusal();
        return 0;
    }
    if (S_ISDIR(st.st_mode)) {
        fw::MessageBox(fw::Format(kNotWrittenFormat, path.c_str(), fw::SystemErrorText(EISDIR).c_str()),
                       fw::MB_ICONHAND);
        TraceRefusal();
        return 0;
    }
    // The permission bits decide, not access(): a user running as root may write anything.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        fw::MessageBox(kReadOnlyMessage, fw::MB_ICONHAND);
        TraceRefusal();
        return 0;
    }
    if (!m_check.askOverwrite)
        return 1;
    // No is the default button, so pressing Enter keeps the existing file.
    if (fw::MessageBox(kOverwriteQuestion, fw::MB_YESNO | fw::MB_ICONEXCLAMATION | fw::MB_DEFBUTTON2) ==
        fw::IDYES)
        return 1;
    m_declined = true;
    TraceRefusal();
    return 0;
}

int CVolCompFile::Load(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
        return 1;
    // errno is read straight after the failed stat, before another call can change it.
    fw::MessageBox(fw::SystemErrorText(errno), fw::MB_ICONHAND);
    return 0;
}
