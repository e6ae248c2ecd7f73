#pragma once

#include "docdialogs/TemplateTable.h"

#include <string>

struct CTemplateFields;

// The texts the template editor derives from its fields: the CMM size, the template's file name
// and its description.
namespace TemplateNaming {

// "%2i-%2i-%2i" of the Primary, Secondary and Tertiary travel in units of 100 mm, half rounding up.
std::string SizeText(const CTemplateTable& table);
// family-configuration-NTC|LTC|PTC-size, outer blanks removed, with ".cct".
std::string FileName(const CTemplateFields& fields, const CTemplateTable& table);
// The five-line description; date is the day's text ("Tuesday, December 15, 2026").
std::string Description(const CTemplateFields& fields, const CTemplateTable& table, const std::string& date);
// Today in the form the description uses.
std::string Today();

// The path the template is written to: the file name inside the folder. False with a message for
// the operator when the name is not one plain file name (it would land outside the folder).
bool TemplatePath(const std::string& folder, const std::string& fileName, std::string& path,
                  std::string& message);

} // namespace TemplateNaming
