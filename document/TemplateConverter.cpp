/*
 * Reads each ".cct" path's bytes and parses them with an archive reader as a template in the
 * untagged schema, then writes the template through the record-file writer beside its source. A
 * file that cannot be read or parsed is reported and skipped. A write failure is reported and
 * returns the count so far without the summary message. Only a loop that runs to its end shows how
 * many templates were converted.
 */
#include "document/TemplateConverter.h"

#include "document/CmmCalibrationTemplate.h"
#include "document/DocumentClasses.h"
#include "document/RecordFile.h"
#include "framework/core/ArchiveException.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

#include <filesystem>

namespace {

// Compares only the last four characters, case-sensitively, so "plan.CCT" is skipped; a name
// shorter than four characters never matches.
bool EndsWithCct(const std::string& path) {
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".cct") == 0;
}

} // namespace

unsigned CTemplateConverter::Convert(const std::vector<std::string>& paths) {
    unsigned converted = 0;
    for (const std::string& path : paths) {
        if (!EndsWithCct(path))
            continue;
        std::vector<uint8_t> data;
        if (!fw::ReadFileBytes(path, data)) {
            // Writing an empty template in its place would pass off nothing as a conversion.
            fw::MessageBox("Problem opening the file!", fw::MB_ICONINFORMATION);
            continue;
        }
        CCmmCalibrationTemplate tmpl;
        try {
            fw::ArchiveReader reader(data, DocumentClasses());
            tmpl.Read(reader, fw::kUntaggedSchema);
        } catch (const std::exception& error) {
            CCmmCalibrationTemplate::ReportReadError(error);
            continue;
        }
        const std::filesystem::path source(path);
        // Only the file name gets the prefix and its extension stays: "/data/old.cct" becomes
        // "/data/Conveted from V1__old.cct".
        const std::string target = (source.parent_path() / (kPrefix + source.filename().string())).string();
        std::string error;
        if (!doc::WriteRecordFile(target, tmpl, &error)) {
            doc::ReportWriteError(target, error);
            return converted;
        }
        ++converted;
    }
    fw::MessageBox(fw::Format("%u templates have been converted.", converted), fw::MB_ICONINFORMATION);
    return converted;
}
