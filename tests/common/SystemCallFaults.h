#pragma once

// Calls into the C library that a test watches or makes fail, for faults a test cannot make the
// file system produce (a file system without hard links) and for calls that must not happen at all
// (a change of the process's umask). The program's own calls in the test executable go through
// these; every call is handed on to the C library unless the test said otherwise.
#include <string>

namespace testing_support {

class SystemCallFaults {
public:
    // link() answers EPERM, as vfat, exFAT and SMB file systems do, while refused.
    static void RefuseLinks(bool refuse);
    static int LinkCalls();
    // write() to a file in the folder (not below it) answers ENOSPC, as on a full disk, while the
    // folder is set; an empty folder ends it.
    static void FillFolder(const std::string& folder);
    // The calls of umask() since the last ResetCounts.
    static int UmaskCalls();
    static void ResetCounts();
};

} // namespace testing_support
