#pragma once

#include <functional>
#include <string>
#include <vector>

class CAppData;
class CCMMCtrl;

// Direct communication with a serial CMM controller: the driver lets go of its port, a terminal
// program (minicom or picocom, setting "HypertrmPathName") runs on the port's device while the
// main window is minimised, and the driver connects again on the same port when the program ends,
// first throwing away what the program left with the controller (ConnectAfterLending): the
// message pane says so, and a connect that fails is told with the driver's cause.
class CDirectComm {
public:
    static constexpr const char* kNotFound =
        "Orvane uses a terminal program (minicom or picocom) for direct communication with the CMM.\n"
        "The program could not be found. Please locate it manually if\n"
        "you want to proceed.\n"
        "Note: If there is no terminal program on your computer,\n"
        "install the package minicom or picocom.";
    static constexpr const char* kLocateTitle = "Find Terminal Program...";
    static constexpr const char* kLoadErrorCaption = "System Error Loading Application";
    static constexpr const char* kReconnectFailed = "The CMM could not be connected again on COM%u.\n%s";
    static constexpr const char* kNoTerminal =
        "Direct Comm runs the terminal program in a terminal, but Orvane was not started from one and\n"
        "no terminal emulator (x-terminal-emulator or xterm) was found on this computer.\n"
        "Install one (for example the package xterm), or start Orvane from a terminal.";
    static constexpr const char* kEndedWithStatus = "The terminal program ended with exit status %i.";
    // The terminal emulators tried, in order, each of which runs the program after its "-e".
    static constexpr const char* kEmulators[] = {"x-terminal-emulator", "xterm"};
    static constexpr unsigned kBaudRate = 9600;

    // What the command needs of the windows.
    struct Window {
        std::function<void()> minimize;
        std::function<void()> restore;
        // The file dialog that locates the program: the chosen path, or empty after Cancel.
        std::function<std::string(const std::string& current)> locate;
        // When the program has no terminal of its own, the terminal program runs inside the
        // desktop's terminal emulator; without one the command says so and runs nothing.
        bool haveTerminal = false;
        // Puts a text into the main window's message pane.
        std::function<void(const std::string&)> tell;
    };

    static void Run(CCMMCtrl& cmm, CAppData& app, const Window& window);

    // The terminal program's arguments for the device, each one argument; inside the desktop's
    // terminal emulator when emulator is not empty.
    static std::vector<std::string> CommandLine(const std::string& program, const std::string& device,
                                                const std::string& emulator = {});
    // True when the path (or a name looked up in PATH) names a program that can be run.
    static bool ProgramExists(const std::string& program);
    // The first of kEmulators found in PATH; empty when there is none.
    static std::string TerminalEmulator();
};
