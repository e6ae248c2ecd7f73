#pragma once

#include <memory>
#include <string>

class COrvaneDoc;

// The demonstration document of the screen shots: a rigid bridge CMM with its X, Y and Z axes,
// each measured in three runs with plausible errors, and the error map calculated from them.
class CDemoDocument {
public:
    static std::unique_ptr<COrvaneDoc> Make();
    // Makes it and saves it as path; false when it could not be written.
    static bool Write(const std::string& path);
};
