#pragma once

#include <string>
#include <vector>

// Brings calibration templates of the first program generation (a ".cct" file that holds the
// template's fields without the class tag) into today's ".cct" layout, each beside its old file
// as "Conveted from V1__<name>". Every problem is told to the operator.
class CTemplateConverter {
public:
    static constexpr const char* kPrefix = "Conveted from V1__";
    // Converts the ".cct" files among paths (other names are skipped) and shows the count; a file
    // that cannot be read is reported and skipped; a file that cannot be written ends the work.
    // Returns the number of templates written.
    static unsigned Convert(const std::vector<std::string>& paths);
};
