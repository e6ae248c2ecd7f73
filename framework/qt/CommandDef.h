#pragma once

#include <vector>

namespace fw::qt {

// Where a command stands on a toolbar: the bar's number, its group there (a separator parts two
// groups) and its place in the group.
struct ToolBarPlace {
    int bar = 0;
    int group = 0;
    int order = 0;
};

// One command of the program: its id, menu text (with "&"), key sequence, icon resource, tool tip,
// status-bar prompt, and where it shows. The program keeps them in one table.
//
// menu names the menu and its submenus ("&File/&Import"), empty for none. The entries of a menu
// stand in the order of the table, a submenu where its first command comes, and a separator parts
// two neighbours of different menuGroup.
struct CommandDef {
    unsigned id = 0;
    const char* text = "";
    const char* shortcut = "";
    const char* icon = "";
    const char* tip = "";
    const char* prompt = "";
    const char* menu = "";
    int menuGroup = 0;
    std::vector<ToolBarPlace> toolBars = {};
};

} // namespace fw::qt
