#pragma once

#include <string>

// The device panes of the main window's status bar: pane 0 takes messages, panes 1 to 4 show the
// CMM, the 6-D laser, the 1-D laser and the level, each behind its prefix.
class CStatusPanes {
public:
    static constexpr int kPaneCount = 5;

    // The pane an equipment type reports into, 0 for a number that is no device.
    static int PaneOfDevice(int equipType);
    // The CMM pane's longest text, which the pane is made wide enough for.
    static constexpr const char* kLongestCmmText = "CMM:Making Hysteresis move...";

    // The text a pane shows: the prefix of panes 1 to 4 glued to the text; other panes the text.
    // The drivers spell "Not connected" in more than one way; the panes show it in one.
    static std::string PaneText(int pane, const std::string& text);
    // The same for a device: its own prefix (a 5-D laser says "5D:" in the 6-D pane).
    static std::string DeviceText(int equipType, const std::string& text);
};
