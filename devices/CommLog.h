#pragma once

#include "framework/core/LineSource.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

// The communication log of a device link: every line sent ("<< ") and received (">> "), as the
// communication-log window shows it. A line that repeats one of the two latest is folded into it
// with a repeat count, so a status poll stays two lines; the oldest lines overflow into
// "OrvaneComm.log" in the temporary folder. The driver's thread writes while a window reads, so
// every access is locked and readers get copies.
class CCommLog : public fw::LineSource {
public:
    static constexpr size_t kMaxLines = 2000;

    // Adds prefix + text (a single control character is written under its name).
    void Add(const std::string& text, const std::string& prefix);
    // A copy of the lines, oldest first, each folded line with its " [n]" count.
    std::vector<std::string> Lines() const;
    // The same, each line after the milliseconds from origin to when it (its latest repeat) was
    // added ("   1520 ms << GETPOS"), to read beside a peer's log of the same line.
    std::vector<std::string> TimedLines(std::chrono::steady_clock::time_point origin) const;
    // The same copy, after which HasNew answers false until the log changes again.
    std::vector<std::string> ReadLines() override;
    // True when the log changed since ReadLines last copied it.
    bool HasNew() const;
    size_t Count() const;
    void Clear() override;

    // The name under which a text of one control character is logged ("CTRL-B (Status)"); any
    // other text unchanged.
    static std::string ControlCharName(const std::string& text);
    // Where the lines that leave the log are kept; empty, with the refusal in error, when the
    // temporary folder is not the program's own.
    static std::string OverflowPath(std::string* error = nullptr);
    // Told once per log when the lines that leave it cannot be kept; %s is the cause.
    static constexpr const char* kOverflowRefusedFormat =
        "The communication log keeps only its last 2000 lines: the older lines cannot be kept in its "
        "overflow file.\n\nCause: %s";

private:
    struct Line {
        std::string text;
        int count = 1;
        std::chrono::steady_clock::time_point added;
    };
    static std::string Render(const Line& line);
    std::vector<std::string> RenderAll() const;
    void AddLocked(const std::string& text, const std::string& prefix, std::string& refusal);
    // The refusal of the overflow folder when it is to be told, else empty.
    std::string MoveOldestToOverflow();

    mutable std::mutex m_mutex;
    std::deque<Line> m_lines;
    uint64_t m_revision = 0;
    uint64_t m_readRevision = 0;
    bool m_overflowRefusalTold = false;
};
