#include "exporter/OrvportApp.h"

#include "errormap/ErrorMapCommands.h"
#include "exporter/HandOverFiles.h"
#include "exporter/OrvGen.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "resources/StringIds.h"

#include <string>

COrvportApp::COrvportApp(Confirmation confirm) : m_confirm(std::move(confirm)) {}

std::optional<int> COrvportApp::RefuseArguments(const std::vector<std::string>& args, std::string& err) {
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h" || a == "--version")
            continue;
        err =
            "Orvport: the argument \"" + a + "\" is refused: Orvport takes none but --help and --version.\n";
        return kExitRefusedArgument;
    }
    return std::nullopt;
}

bool COrvportApp::InitInstance() {
    m_status = Export();
    return false;
}

int COrvportApp::Export() {
    // Cancelled, or no dialog: nothing is read or written.
    if (!m_confirm || !m_confirm())
        return kExitCancelled;
    std::string target;
    std::string error;
    if (!CHandOverFiles::ReadName(target, error)) {
        const std::string path = CHandOverFiles::NamePath();
        fw::MessageBox(
            path.empty()
                ? fw::Format("The hand-over files of the export cannot be read.\n\nCause: %s", error.c_str())
                : fw::Format("The file %s naming the export target could not be read.\n\nCause: %s",
                             path.c_str(), error.c_str()),
            fw::MB_ICONHAND);
        return kExitFailed;
    }
    // A target the export cannot make is named with the reason, not only with the export's end.
    if (target.empty()) {
        fw::MessageBox(fw::Format(kNoTargetFormat, CHandOverFiles::NamePath().c_str()), fw::MB_ICONHAND);
        return kExitFailed;
    }
    if (CErrorMapCommands::TargetOf(target) == CErrorMapCommands::Target::Other) {
        fw::MessageBox(fw::Format(kNotAMapFileFormat, target.c_str()), fw::MB_ICONHAND);
        return kExitFailed;
    }
    OrvGen generator;
    const int result = generator.CreateCompFileDeserialize(target, CHandOverFiles::ImagePath());
    if (result == OrvGen::kWritten)
        return kExitWritten;
    // Nobody else learns of a failed export: the operator is told here, unless the refusal of a
    // ".dat" map has just said that nothing is made.
    if (CErrorMapCommands::TargetOf(target) != CErrorMapCommands::Target::Dat)
        fw::MessageBox(ids::kStrVolCompNotExported, fw::MB_ICONHAND);
    return kExitFailed;
}
