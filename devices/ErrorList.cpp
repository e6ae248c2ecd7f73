/*
 * Keeps failure texts under one mutex with a read cursor, m_read, which counts the entries already
 * handed out. Add appends a text, or makes a repeat of the last entry unread again; GetLast hands
 * out everything past the cursor and advances it, while MarkRead only advances it. Clear resets
 * both the entries and the cursor. WriteLogFile copies the entries under the lock, then writes the
 * copy with no lock held.
 */
#include "devices/ErrorList.h"

#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

void CErrorList::Add(const std::string& text) {
    if (text.empty())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_entries.empty() && m_entries.back() == text) {
        // Only the repeated entry is unread again: a box shows this failure, not the history.
        m_read = std::min(m_read, m_entries.size() - 1);
        return;
    }
    m_entries.push_back(text);
}

bool CErrorList::HasNew() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_read < m_entries.size();
}

int CErrorList::GetLast(std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_read >= m_entries.size())
        return 0;
    // Appends to whatever text already holds rather than replacing it.
    for (size_t i = m_read; i < m_entries.size(); ++i)
        text += m_entries[i] + "\n";
    m_read = m_entries.size();
    return 1;
}

std::string CErrorList::GetLast() {
    std::string text;
    // The count is dropped; with nothing unread the result is empty.
    GetLast(text);
    return text;
}

void CErrorList::MarkRead() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_read = m_entries.size();
}

void CErrorList::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
    m_read = 0;
}

bool CErrorList::IsEmpty() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.empty();
}

int CErrorList::WriteLogFile(const std::string& path, bool append) const {
    std::vector<std::string> entries;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Working from a copy lets Add go on while the file is written.
        entries = m_entries;
    }
    if (entries.empty())
        return 0;

    // The message boxes block until the operator answers, so they come after the lock is released.
    // A link planted at the log's name is never followed.
    std::FILE* file = append ? fw::OpenForAppend(path) : fw::OpenForRewrite(path);
    if (!file) {
        fw::MessageBox(
            fw::Format("Log file could not be created. Please check \nthe file name in the options "
                       "dialog:\n\n%s",
                       path.c_str()),
            fw::MB_OK | fw::MB_ICONERROR);
        return 0;
    }
    int error = 0;
    for (const std::string& entry : entries) {
        if (entry.empty())
            continue;
        if (std::fputs(entry.c_str(), file) < 0 || std::fputc('\n', file) == EOF) {
            // errno is taken at the first failed write, before fclose can change it.
            error = errno;
            break;
        }
    }
    // A close failure counts only when writing succeeded; an errno of 0 becomes EIO so the failure
    // still reaches the operator.
    if (std::fclose(file) != 0 && error == 0)
        error = errno ? errno : EIO;
    if (error != 0) {
        fw::MessageBox(
            fw::Format("Log file could not be opened because:\n\n%s", fw::SystemErrorText(error).c_str()),
            fw::MB_OK | fw::MB_ICONERROR);
        return 0;
    }
    return 1;
}
