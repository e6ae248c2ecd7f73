#pragma once

#include <string>
#include <vector>

class CCmmCalibrationTemplate;
class CTemplateTable;
struct CTemplateFields;

// Turns the editor's table and fields back into the template: first the completeness check,
// then the axis records, the derived hidden lines and the template-wide values.
namespace TemplateBuilder {

enum class Result { Built, Incomplete, BadCoefficient, NoSteps };

// Empty when every needed field is filled; otherwise the whole warning for the operator.
std::string MissingData(const CTemplateFields& fields, const CTemplateTable& table);

// Writes the table and the fields into the template. Incomplete, BadCoefficient and NoSteps (a row
// whose increment, offsets and hysteresis move leave no step at its shortest travel) come with the
// message to show; creators gets a new creator at its head.
Result Rebuild(const CTemplateFields& fields, const std::string& description, const CTemplateTable& table,
               CCmmCalibrationTemplate& calTemplate, std::vector<std::string>& creators,
               std::string& message);

// Empty when every row takes enough steps at its shortest travel for the error map; otherwise a
// line for each row that does not, which the editor tells before it saves.
std::string TooFewStepsForMap(const CTemplateFields& fields, const CTemplateTable& table);

} // namespace TemplateBuilder
