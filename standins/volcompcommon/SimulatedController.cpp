/*
 * Stands in for a controller on a serial port by mapping each port to a folder under m_folder.
 * Send writes the named file there and Receive reads it, each only after CheckPort accepts the
 * port and the name. Each successful transfer appends one line to the log. The folder path is the
 * only state, so every method is const, and two objects on the same folder see the same files.
 */
#include "standins/volcompcommon/SimulatedController.h"

#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"

#include <cstdio>

SimulatedController::SimulatedController(std::string folder) : m_folder(std::move(folder)) {}

bool SimulatedController::IsValidPort(int port) {
    return port >= 1 && port <= 255;
}

std::string SimulatedController::PortFolder(int port) const {
    // Port 3 gives "<folder>/COM3".
    return fw::Paths::Join(m_folder, fw::Format("COM%d", port));
}

std::string SimulatedController::LogPath() const {
    return fw::Paths::Join(m_folder, "controller.log");
}

bool SimulatedController::CheckPort(int port, const std::string& controllerFile, std::string& error) const {
    if (!IsValidPort(port)) {
        error = fw::Format("There is no controller on port %d.", port);
        return false;
    }
    // The controller file name is checked before it is joined to the port folder.
    if (!fw::Paths::IsSafeComponent(controllerFile)) {
        error = "The controller file name \"" + controllerFile + "\" is not valid.";
        return false;
    }
    return true;
}

void SimulatedController::Log(const std::string& line) const {
    // The folder is made first because the log may be the first file in it. A log that cannot be
    // opened is skipped, and the transfer still counts as done.
    fw::Paths::MakeFolders(m_folder);
    if (FILE* f = std::fopen(LogPath().c_str(), "ab")) {
        std::fputs((line + "\n").c_str(), f);
        std::fclose(f);
    }
}

bool SimulatedController::Send(int port, const std::string& controllerFile, const std::vector<uint8_t>& bytes,
                               const std::string& what, std::string& error) const {
    if (!CheckPort(port, controllerFile, error))
        return false;
    const std::string folder = PortFolder(port);
    std::string why;
    // A fresh setup has no port folder, so it is made before the write.
    if (!fw::Paths::MakeFolders(folder) ||
        !fw::WriteFileAtomic(fw::Paths::Join(folder, controllerFile), bytes, &why)) {
        error = fw::Format("The transfer to the controller on COM%d failed. %s", port, why.c_str());
        return false;
    }
    // Only a successful transfer is logged, so a failed one leaves no line.
    Log(fw::Format("%s: COM%d sent %s, %zu bytes", what.c_str(), port, controllerFile.c_str(), bytes.size()));
    return true;
}

bool SimulatedController::Receive(int port, const std::string& controllerFile, std::vector<uint8_t>& bytes,
                                  const std::string& what, std::string& error) const {
    if (!CheckPort(port, controllerFile, error))
        return false;
    // Any read failure, not only a missing file, is reported as the controller holding no such
    // file.
    if (!fw::ReadFileBytes(fw::Paths::Join(PortFolder(port), controllerFile), bytes)) {
        error = fw::Format("The controller on COM%d holds no file %s.", port, controllerFile.c_str());
        return false;
    }
    Log(fw::Format("%s: COM%d received %s, %zu bytes", what.c_str(), port, controllerFile.c_str(),
                   bytes.size()));
    return true;
}
