#pragma once

#include "errormap/MathCMM.h"

#include <string>

class CErrorMap;

// The base of the compensation-file writers: it checks the target path (asking before an existing
// file is replaced), holds the error map to write and declares the write and read operations.
class CVolCompFile : public CMathCMM {
public:
    // How the path check treats an existing writable file and whether a refusal goes to the event
    // log. The main program asks and logs; the export program replaces without asking.
    struct PathCheck {
        bool askOverwrite = true;
        bool traceRefusal = true;
    };

    static constexpr const char* kRefusalTrace = "Export file created VolCompFile Line 100";
    // Every map file that cannot be written is told so: its path and the cause.
    static constexpr const char* kNotWrittenFormat = "The file %s could not be written.\n\nCause: %s";

    CVolCompFile() = default;
    explicit CVolCompFile(PathCheck check) : m_check(check) {}
    ~CVolCompFile() override;
    CVolCompFile(const CVolCompFile&) = delete;
    CVolCompFile& operator=(const CVolCompFile&) = delete;

    // Attaches the map to write; the writer does not own it (a map it owned is deleted first).
    void SetErrorMap(CErrorMap* map);
    CErrorMap* GetErrorMap() const { return m_map; }

    // The path check: 1 when the file may be written (it does not exist, or the operator agreed to
    // replace it); 0 after the operator was told why not, or when the operator chose to keep it.
    virtual int Write(const std::string& path);
    // Whether the last Write stopped because the operator answered No to replacing the file: the
    // operator's own choice, which needs no further word.
    bool Declined() const { return m_declined; }
    // 1 when the file exists; else the system's text in a message box and 0.
    virtual int Load(const std::string& path);

protected:
    // The refusal entry of the event log, written twice.
    void TraceRefusal() const;

    std::string m_str; // not used by the writer
    int m_ownsMap = 0;
    CErrorMap* m_map = nullptr;
    PathCheck m_check;
    bool m_declined = false;
};
