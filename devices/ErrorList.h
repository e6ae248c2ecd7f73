#pragma once

#include <mutex>
#include <string>
#include <vector>

// The error list of a CMM or level driver: the texts of its failures, oldest first, with a read
// cursor so that each caller's message box shows only what is new. A worker thread may add while
// a window reads, so every access is locked and readers get copies.
class CErrorList {
public:
    // An empty text is ignored; the same text as the last entry is not added again but makes that
    // entry unread, so the repeated failure (and only it) is reported once more.
    void Add(const std::string& text);
    // True when there are entries behind the read cursor.
    bool HasNew() const;
    // Appends every unread entry followed by "\n" to text and moves the cursor to the last one;
    // 1 when there was anything, else 0 with text untouched.
    int GetLast(std::string& text);
    std::string GetLast();
    // Moves the cursor behind the last entry without handing anything out: what a command or a
    // run reports afterwards is only what it added itself.
    void MarkRead();
    void Clear();
    bool IsEmpty() const;

    // Writes every non-empty entry followed by "\n" to the file, replacing its content (or behind
    // it with append); tells the operator when the file cannot be written. 0 for an empty list or
    // a failure, 1 when written.
    int WriteLogFile(const std::string& path, bool append = false) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries;
    // Number of entries already handed out; the cursor stands on entry m_read - 1.
    size_t m_read = 0;
};
