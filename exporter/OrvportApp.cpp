#include "exporter/OrvportApp.h"

#include "exporter/HandOverFiles.h"
#include "exporter/OrvGen.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "resources/StringIds.h"

#include <string>

COrvportApp::COrvportApp(Confirmation confirm) : m_confirm(std::move(confirm)) {}

bool COrvportApp::InitInstance() {
    // Cancelled, or no dialog: nothing is read or written.
    if (!m_confirm || !m_confirm())
        return false;
    std::string target;
    std::string error;
    if (!CHandOverFiles::ReadName(target, error)) {
        fw::MessageBox(fw::Format("The file %s naming the export target could not be read.\n\nCause: %s",
                                  CHandOverFiles::NamePath().c_str(), error.c_str()),
                       fw::MB_ICONHAND);
        return false;
    }
    OrvGen generator;
    // Nobody else learns of a failed export: the operator is told here.
    if (!generator.CreateCompFileDeserialize(target, CHandOverFiles::ImagePath()))
        fw::MessageBox(ids::kStrVolCompNotExported, fw::MB_ICONHAND);
    return false;
}
