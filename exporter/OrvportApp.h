#pragma once

#include <functional>

// The export program: after the operator's confirmation it reads the hand-over files the main
// program wrote, rebuilds the document and writes its compensation file. Its windows (the
// confirmation dialog, the message boxes through the application context's prompt) are given to
// it, so it runs the same with or without a window system.
class COrvportApp {
public:
    // True when the operator confirmed the export.
    using Confirmation = std::function<bool()>;

    explicit COrvportApp(Confirmation confirm);

    // One export; false, so that the program ends without a message loop.
    bool InitInstance();

private:
    Confirmation m_confirm;
};
