/*
 * Lends the controller's serial port to a terminal program and then takes it back. Run disconnects
 * the driver and finds the program, or asks the user for it. It builds the argument list through
 * CommandLine, wrapping it in a terminal emulator when there is no terminal. It waits for the
 * program with the main window minimised. Every path past a clean disconnect ends in Reconnect on
 * the same port, which clears old errors first so a failure names only its own cause.
 */
#include "shell/DirectComm.h"

#include "app/AppData.h"
#include "cmm/CMMCtrl.h"
#include "devices/serial/Win32Port.h"
#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Process.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"

#include <unistd.h>

namespace {

// Only the file name after the last slash is compared, and any name starting with "picocom"
// counts. For example, "/usr/bin/picocom" gives "picocom" and matches.
bool IsPicocom(const std::string& program) {
    const size_t slash = program.rfind('/');
    const std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
    return name.rfind("picocom", 0) == 0;
}

// lent: a terminal program had the line, and may have left a half-typed command behind.
void Reconnect(CCMMCtrl& cmm, unsigned port, bool lent, const CDirectComm::Window& window) {
    // Only what this connect met names its cause.
    cmm.MarkErrorsRead();
    // The lending variant is used only after the program actually started. A failed connect is
    // reported with the port and the driver's last error.
    if ((lent ? cmm.ConnectAfterLending(port) : cmm.Connect(port)) != CMM_ONLINE)
        fw::MessageBox(fw::Format(CDirectComm::kReconnectFailed, port, cmm.GetLastError().c_str()),
                       fw::MB_OK | fw::MB_ICONSTOP);
    else if (lent && window.tell)
        window.tell(fw::LoadString(ids::kStrLineTakenBack));
    // The main window is registered for notifications again whether or not the connect worked.
    cmm.regWndNotify(fw::Context().mainWindow);
}

} // namespace

bool CDirectComm::ProgramExists(const std::string& program) {
    if (program.empty())
        return false;
    // A bare name is looked up in PATH. A path must exist, must not be a folder and must be
    // executable.
    if (program.find('/') == std::string::npos)
        return !fw::Process::FindInPath(program).empty();
    return fw::Paths::Exists(program) && !fw::Paths::IsFolder(program) && access(program.c_str(), X_OK) == 0;
}

std::string CDirectComm::TerminalEmulator() {
    for (const char* emulator : kEmulators)
        if (const std::string found = fw::Process::FindInPath(emulator); !found.empty())
            return found;
    return {};
}

std::vector<std::string> CDirectComm::CommandLine(const std::string& program, const std::string& device,
                                                  const std::string& emulator) {
    const std::string baud = std::to_string(kBaudRate);
    // minicom is told not to send its modem set-up string to the controller.
    std::vector<std::string> args = IsPicocom(program)
                                        ? std::vector<std::string>{program, "-b", baud, device}
                                        : std::vector<std::string>{program, "-o", "-b", baud, "-D", device};
    // Both inserts go at the front, so the result reads emulator, "-e", program and so on. For
    // example: xterm -e picocom -b 9600 device.
    if (!emulator.empty()) {
        args.insert(args.begin(), "-e");
        args.insert(args.begin(), emulator);
    }
    return args;
}

void CDirectComm::Run(CCMMCtrl& cmm, CAppData& app, const Window& window) {
    // A port of 0 means no connection. Nothing happens unless the driver is connected and goes
    // offline when asked.
    const unsigned port = cmm.IsConnected();
    if (port == 0 || cmm.Disconnect() != CMM_OFFLINE)
        return;

    std::string program = app.GetHypertrmPathName();
    if (!ProgramExists(program)) {
        if (fw::MessageBox(kNotFound, fw::MB_OKCANCEL | fw::MB_ICONEXCLAMATION) == fw::IDOK &&
            window.locate) {
            const std::string chosen = window.locate(program);
            if (!chosen.empty())
                program = chosen;
        }
        // The setting is written back even when no new path was chosen. After Cancel the command
        // still goes on, and a start failure is reported below.
        app.SetHypertrmPathName(program);
    }
    // The controller's COM number becomes a device path. For example, port 3 gives the path
    // DevicePathOf returns for "COM3".
    const std::string device = Win32Port::DevicePathOf(fw::Format("COM%u", port));
    // Without a terminal the program would start with nowhere to read and write and end at once.
    const std::string emulator = window.haveTerminal ? std::string() : TerminalEmulator();
    if (!window.haveTerminal && emulator.empty()) {
        fw::MessageBox(kNoTerminal, fw::MB_OK | fw::MB_ICONEXCLAMATION);
        Reconnect(cmm, port, false, window);
        return;
    }
    if (window.minimize)
        window.minimize();
    const fw::Process::Result run =
        fw::Process::Run(CommandLine(program, device, emulator), fw::Paths::Home(), fw::Process::kInfinite);
    if (window.restore)
        window.restore();
    // A start failure is shown with the system's error text, while a nonzero exit status is only
    // reported. Either way the port is reconnected afterwards.
    if (!run.started)
        fw::Context().prompt->Ask(run.errorText, kLoadErrorCaption, fw::MB_OK | fw::MB_ICONSTOP, 0);
    else if (run.exitCode != 0)
        fw::MessageBox(fw::Format(kEndedWithStatus, run.exitCode), fw::MB_OK | fw::MB_ICONEXCLAMATION);
    Reconnect(cmm, port, run.started, window);
}
