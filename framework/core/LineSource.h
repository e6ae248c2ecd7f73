#pragma once

#include <string>
#include <vector>

namespace fw {

// Lines one thread writes and a window shows (a device's communication log): the window reads a
// copy and may empty the source, never holding on to its storage.
class LineSource {
public:
    virtual ~LineSource() = default;
    // A copy of the lines, oldest first.
    virtual std::vector<std::string> ReadLines() = 0;
    virtual void Clear() = 0;
};

} // namespace fw
