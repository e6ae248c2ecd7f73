#pragma once

#include <functional>

// The export program: after the operator's confirmation it reads the hand-over files the main
// program wrote, rebuilds the document and writes its compensation file. Its windows (the
// confirmation dialog, the message boxes through the application context's prompt) are given to
// it, so it runs the same with or without a window system.
class COrvportApp {
public:
    static constexpr const char* kVersion = "1.0.0.1";
    static constexpr const char* kHelp =
        "Usage: Orvport\n"
        "Writes the VolComp compensation file of the calibration document that Orvane handed over:\n"
        "Orvane writes the document and the target path into its hand-over files, starts Orvport\n"
        "without arguments and waits for it; Orvport asks the operator to go on and writes the file.\n"
        "\n"
        "  --help, -h    show this text and end\n"
        "  --version     show the version and end\n";

    // True when the operator confirmed the export.
    using Confirmation = std::function<bool()>;

    explicit COrvportApp(Confirmation confirm);

    // One export; false, so that the program ends without a message loop.
    bool InitInstance();

private:
    Confirmation m_confirm;
};
