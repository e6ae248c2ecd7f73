#pragma once

#include <string>

class CErrorMap;

// The last look at an error map before a compensation file is made from it, by every writer (the
// VolComp file and what is converted from it, for a file or for a controller): a map loaded into a
// controller moves the machine, so a value that is not a number or larger than any machine's error
// must never leave the program.
// The bound is the one every measured step is held to (CStepPlausibility).
class CCompensationMapCheck {
public:
    // 1 when every value of the map may be written; otherwise 0 and a message for the operator that
    // names the axis, the error type and the map point of the first value that may not. A modified
    // map is recomputed first, as every read of its results does; when that fails, it has shown its
    // own message and the result is 0 with an empty message.
    static int Check(CErrorMap& map, std::string& message);
};
