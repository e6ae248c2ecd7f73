#pragma once

namespace fw::qt {

// One command of the program: its id, menu text (with "&" and an optional "\t" shortcut hint),
// key sequence, icon resource, tool tip and status-bar prompt. The program keeps them in one table.
struct CommandDef {
    unsigned id = 0;
    const char* text = "";
    const char* shortcut = "";
    const char* icon = "";
    const char* tip = "";
    const char* prompt = "";
};

} // namespace fw::qt
