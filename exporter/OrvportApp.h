#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The export program: after the operator's confirmation it reads the hand-over files the main
// program wrote, rebuilds the document and writes its compensation file. Its windows (the
// confirmation dialog, the message boxes through the application context's prompt) are given to
// it, so it runs the same with or without a window system. Its exit status tells a script whether
// the file was written.
class COrvportApp {
public:
    static constexpr const char* kVersion = "1.0.0.1";

    // The exit statuses; only kExitWritten means that there is a file. A start without a display
    // ends with kExitFailed too: nothing could be asked or written.
    static constexpr int kExitWritten = 0;
    static constexpr int kExitFailed = 1;
    static constexpr int kExitRefusedArgument = 2;
    static constexpr int kExitCancelled = 3;

    static constexpr const char* kHelp =
        "Usage: Orvport\n"
        "Writes the VolComp compensation file of the calibration document that Orvane handed over:\n"
        "Orvane writes the document and the target path into its hand-over files, starts Orvport\n"
        "without arguments and waits for it; Orvport asks the operator to go on and writes the file.\n"
        "\n"
        "  --help, -h    show this text and end\n"
        "  --version     show the version and end\n"
        "\n"
        "Exit status:\n"
        "  0  the compensation file was written\n"
        "  1  the export failed and no file was written: a hand-over file is missing or cannot be\n"
        "     read, the map or the target was refused, the file could not be written, or there is\n"
        "     no display to ask on\n"
        "  2  an argument was refused: Orvport takes none but the options above\n"
        "  3  the operator cancelled the export; nothing was read or written\n";

    // A hand-over that names no target, and a target that is no map file.
    static constexpr const char* kNoTargetFormat =
        "The file %s naming the export target names no file.\nThe VolComp file could not be exported.";
    static constexpr const char* kNotAMapFileFormat =
        "The export target %s is no VolComp file: its name must end in \".cmp\" or \".dat\".\n"
        "The VolComp file could not be exported.";

    // True when the operator confirmed the export.
    using Confirmation = std::function<bool()>;

    explicit COrvportApp(Confirmation confirm);

    // Before anything else: kExitRefusedArgument, with the reason in err, for any argument but
    // the options of the help text; nothing when the program goes on.
    static std::optional<int> RefuseArguments(const std::vector<std::string>& args, std::string& err);

    // One export; false, so that the program ends without a message loop.
    bool InitInstance();
    // How the export ended: the program's exit status.
    int ExitStatus() const { return m_status; }

private:
    int Export();

    Confirmation m_confirm;
    int m_status = kExitFailed;
};
