#pragma once

#include <optional>
#include <string>

namespace cmm_standin {

// The command lines a controller's terminal mode takes from the bytes it receives: CR, LF or
// CR LF ends a line (a terminal program's Enter sends CR alone, the drivers send CR LF), and an
// empty line is no command.
class CCommandLines {
public:
    // Takes one received byte; the command line it ends (without the line end), if any.
    std::optional<std::string> Take(char c);
    // True while no byte of a command line has come since the last one ended.
    bool AtLineStart() const { return m_line.empty(); }
    // Throws away the command line begun, as the controller's clear does.
    void Discard() { m_line.clear(); }

private:
    std::string m_line;
};

} // namespace cmm_standin
