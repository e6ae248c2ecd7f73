#include "shell/FixtureFiles.h"

#include "document/FixCorrData.h"
#include "document/RecordFile.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"

std::string CFixtureFiles::PathFor(const std::string& folder, const std::string& serial) {
    // The serial alone must be a plain name: "" or ".." would still give one with ".fcd" added.
    if (!fw::Paths::IsSafeComponent(serial))
        return {};
    return fw::Paths::JoinRecordName(folder, serial + ".fcd");
}

std::string CFixtureFiles::Create(const CFixCorrData& data, const std::string& folder) {
    if (folder.empty()) {
        fw::MessageBox(kNoFolder, fw::MB_OK | fw::MB_ICONSTOP);
        return {};
    }
    const std::string path = PathFor(folder, data.GetSerialNo());
    if (path.empty()) {
        fw::MessageBox(fw::Format(kBadSerial, data.GetSerialNo().c_str()), fw::MB_OK | fw::MB_ICONSTOP);
        return {};
    }
    // On a new installation the laser folder does not exist yet.
    int error = 0;
    if (!fw::Paths::MakeFolders(folder, 0777, &error)) {
        doc::ReportWriteError(path, fw::SystemErrorText(error));
        return {};
    }
    return data.WriteFile(path) ? path : std::string();
}
