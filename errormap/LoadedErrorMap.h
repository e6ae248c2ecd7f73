#pragma once

#include "errormap/ErrorMap.h"
#include "errormap/VolCompTNK.h"

// A VolComp file read back as an error map: its arrays are the map's results, so that the map
// check judges a file that goes to a controller as it judges every map that is written.
class CLoadedErrorMap : public CErrorMap {
public:
    explicit CLoadedErrorMap(CVolCompTNK::Contents contents) : m_contents(std::move(contents)) {}

    // Takes the file's machine type, point counts and arrays over as they are.
    int ComputeErrorMap(std::string& message) override;

    // The VolComp file at path may go to a controller; otherwise false, the operator told why.
    // serialNo, when given, receives the serial number the file names.
    static bool MayBeSent(const std::string& path, std::string* serialNo = nullptr);

private:
    CVolCompTNK::Contents m_contents;
};
