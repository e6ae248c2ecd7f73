#pragma once

#include <string>

// How a test or a demonstration scripts the compensation-map stand-ins. Their files (the simulated
// controller, the failure list) lie in one folder: $ORVANE_STANDIN_DIR, else "Standins" beside the
// registration store. The members told to fail are listed in $ORVANE_STANDIN_FAIL and in the file
// "fail.txt" of that folder, read afresh at every call: entries separated by blanks, commas,
// semicolons or line ends, each "ProgID.Member" (that member fails) or "ProgID" (creating the object
// fails), without regard to case.
class StandinScript {
public:
    explicit StandinScript(const std::string& storePath);

    const std::string& Folder() const { return m_folder; }
    // An empty member asks about the creation of the object.
    bool Fails(const std::string& progId, const std::string& member = {}) const;

private:
    std::string m_folder;
};
