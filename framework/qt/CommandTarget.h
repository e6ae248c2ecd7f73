#pragma once

#include "framework/qt/CommandUi.h"

namespace fw::qt {

// A window or object that handles commands: the child window, the view, the document, the frame
// and the application are asked in that order; the first that claims a command handles it.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // True when this target owns the command; then ui holds its state.
    virtual bool OnUpdateCommand(CommandUi& ui) { return false; }
    // True when the command was handled here.
    virtual bool OnCommand(unsigned id) { return false; }
};

} // namespace fw::qt
