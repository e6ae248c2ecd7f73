/*
 * Converts the template editor's table rows and text fields into a CCmmCalibrationTemplate, and
 * words whatever prevents that. MissingData collects every empty or too-short field into one
 * warning. Rebuild runs that check first, then checks each visible row's expansion coefficient and
 * step count and writes the row into the matching axis record. It then copies visible records into
 * the hidden lines after them and finally stores the template-wide values. TooFewStepsForMap
 * separately checks each row's shortest travel against the error map's step needs.
 */
#include "docdialogs/TemplateBuilder.h"

#include "docdialogs/StepsPreview.h"
#include "docdialogs/TemplateFields.h"
#include "docdialogs/TemplateTable.h"
#include "document/CmmCalibrationTemplate.h"
#include "document/StepCheck.h"
#include "errormap/MapStepCheck.h"
#include "framework/core/Format.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace TemplateBuilder {

namespace {

using T = CTemplateTable;

// Empty text, or text of spaces only, counts as blank; other whitespace such as tabs does not.
bool Blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

uint32_t Unsigned(const std::string& text) {
    // Negative numbers are clamped to 0 before the unsigned cast.
    return uint32_t(std::max(0, fw::ToInt(text)));
}

enAxisOfMeasurement AxisOf(const std::string& name) {
    // Only these exact captions map to an axis of measurement; any other name gives AOM_NONE.
    if (name == "X - Axis")
        return AOM_X;
    if (name == "Y - Axis")
        return AOM_Y;
    if (name == "Z - Axis")
        return AOM_Z;
    return AOM_NONE;
}

// The visible axis a hidden line of a flexible model is a copy of: the one of the same name on
// the column with X/Y flex, the deflection axis otherwise.
const CAxisData* SourceOf(const CAxisData& hidden, const std::vector<CAxisData>& axes, size_t visible,
                          int model) {
    // Only the first visible records are searched and the first match wins; nullptr leaves the
    // hidden line as it is.
    for (size_t i = 0; i < visible && i < axes.size(); ++i) {
        const CAxisData& axis = axes[i];
        if (model == T::kModelColumnFlexXY ? axis.GetAxisName() == hidden.GetAxisName()
                                           : axis.GetAxisType() == AT_DEFLECTION)
            return &axis;
    }
    return nullptr;
}

void WriteAxis(const T::Row& row, bool incrementCorrection, CAxisData& axis) {
    axis.SetAxisName(row[T::kName]);
    axis.SetAOM(AxisOf(row[T::kName]));
    axis.SetNominalIncrement(fw::ToDouble(row[T::kIncrement]));
    axis.SetSensorHeadOffset(fw::ToDouble(row[T::kSensorOffset]));
    axis.SetStartOffset(Unsigned(row[T::kStartOffset]));
    axis.SetStopOffset(Unsigned(row[T::kStopOffset]));
    axis.SetHysteresisIncrement(Unsigned(row[T::kHysteresis]));
    axis.SetScaleExpCoeff(fw::ToDouble(row[T::kExpCoeff]));
    const std::string& roll = row[T::kRoll];
    // The roll text "Levels" or "Auxiliary" picks a method; any other text leaves it unset.
    axis.SetRollMethod(roll == "Levels" ? RM_DIRECT : roll == "Auxiliary" ? RM_FROM_STRAIGHTNESS : RM_UNSET);
    axis.SetReqNoOfRuns(Unsigned(row[T::kRuns]));
    axis.SetNoOfSamplesPerStep(Unsigned(row[T::kSamples]));
    axis.SetNoOfPreAvg(Unsigned(row[T::kPreAvg]));
    // The same three weight cells are written for every data type.
    for (int type = 0; type < kNoOfDataTypes; ++type) {
        axis.SetSMWeightFactor(type, 0, fw::ToDouble(row[T::kW0]));
        axis.SetSMWeightFactor(type, 1, fw::ToDouble(row[T::kW1]));
        axis.SetSMWeightFactor(type, 2, fw::ToDouble(row[T::kW2]));
    }
    axis.SetNominalLimits(fw::ToDouble(row[T::kPosLimit]), fw::ToDouble(row[T::kNegLimit]),
                          fw::ToDouble(row[T::kTolerance]));
    axis.SetStabilityLinear(fw::ToDouble(row[T::kLinWindow]));
    axis.SetStabilityAngle(fw::ToDouble(row[T::kAngWindow]));
    axis.SetPerVel(Unsigned(row[T::kVelocity]));
    axis.SetPerAccel(Unsigned(row[T::kAccel]));
    axis.SetIncrementCorrection(incrementCorrection ? 1 : 0);
    const std::string& type = row[T::kType];
    axis.SetAxisType(type == "Rigid" ? AT_RIGID : type == "Deflection" ? AT_DEFLECTION : AT_NONE);
}

// The line of a group of fields, naming what is wrong with each; nothing when all are filled.
std::string GroupLine(const char* group, const std::vector<std::pair<bool, const char*>>& faults) {
    std::string named;
    for (const auto& [wrong, text] : faults)
        if (wrong)
            named += std::string(named.empty() ? "" : ", ") + text;
    // Example: with VMAX and MAX_ACCL both true, the result is "   -> CMM Constants: VMAX,
    // MAX_ACCL" followed by a newline.
    return named.empty() ? std::string() : std::string("   -> ") + group + ": " + named + "\n";
}

} // namespace

std::string MissingData(const CTemplateFields& fields, const CTemplateTable& table) {
    std::string lines = GroupLine("General template data",
                                  {{Blank(fields.family), "Family is empty"},
                                   {Blank(fields.configuration), "Configuration is empty"},
                                   {fields.creator.size() < 3, "Creator needs at least 3 characters"}});
    // A negative tempModel draws its own line rather than an entry in a group line.
    if (fields.tempModel < 0)
        lines += "   -> Select a TempComp Model\n";
    lines += GroupLine("CMM Constants", {{Blank(fields.vmax), "VMAX"}, {Blank(fields.maxAccel), "MAX_ACCL"}});
    lines += GroupLine("High speed data collection parameters", {{Blank(fields.dwellTime), "Dwell Time"},
                                                                 {Blank(fields.duration), "Duration"},
                                                                 {Blank(fields.frequency), "Frequency"},
                                                                 {Blank(fields.filter), "Filter"}});
    if (table.Count() == 0)
        lines += "   -> Axis Data\n";
    for (const T::Row& row : table.Rows()) {
        // The operator is told which cells are empty, by the captions of their columns.
        std::vector<std::pair<bool, const char*>> cells;
        // Columns from kIncrement to kSmooth and from kPosLimit to kAccel are checked, each blank
        // one named by its column heading; the columns strictly between kSmooth and kPosLimit are
        // not checked here.
        for (int column = T::kIncrement; column <= T::kAccel; ++column)
            if (column <= T::kSmooth || column >= T::kPosLimit)
                cells.push_back({Blank(row[size_t(column)]), T::Headings()[size_t(column)].text});
        const std::string line = GroupLine((row[T::kName] + " data").c_str(), cells);
        if (line.empty())
            continue;
        lines += line;
        // With smoothing set to "Yes", any blank weight cell adds a further indented line under
        // the row's line.
        if (row[T::kSmooth] == "Yes" && (Blank(row[T::kW0]) || Blank(row[T::kW1]) || Blank(row[T::kW2])))
            lines += "     -> " + row[T::kName] + " weight factors\n";
    }
    if (lines.empty())
        return {};
    return "The Template Data is not complete!\nPlease fill in all fields before saving:\n\n" + lines;
}

Result Rebuild(const CTemplateFields& fields, const std::string& description, const CTemplateTable& table,
               CCmmCalibrationTemplate& calTemplate, std::vector<std::string>& creators,
               std::string& message) {
    message = MissingData(fields, table);
    // The incomplete-data warning stays in message for the caller to show.
    if (!message.empty())
        return Result::Incomplete;

    std::vector<CAxisData>& axes = calTemplate.GetAxisList();
    const size_t visible = size_t(table.Count());
    // Rows and axis records are paired by position; the first table.Count() records are the
    // visible lines.
    for (size_t i = 0; i < visible && i < axes.size(); ++i) {
        const T::Row& row = table.Rows()[i];
        const double coeff = fw::ToDouble(row[T::kExpCoeff]);
        // The range test is negated so that a NaN coefficient fails too; 0.001 and 40 themselves
        // are accepted.
        if (!(coeff >= 0.001 && coeff <= 40.0)) {
            message = "All scale expansion coefficients must lie between 0.001 and 40  ppm/C\xB0.";
            return Result::BadCoefficient;
        }
        // The shortest travel must leave a step, the longest no more than a run can take.
        CAxisData planned = LongestTravel(row, fields.incrementCorrection);
        // When the longest travel exceeds the per-run limit, that travel is the one reported;
        // otherwise the shortest travel is checked for leaving no step.
        if (!(planned.GetNoOfStepsExact() > double(CStepCheck::kMaxStepsPerRun)))
            planned = ShortestTravel(row, fields.incrementCorrection);
        planned.SetAxisName(row[T::kName]);
        // NoStepText answers empty when the travel is acceptable, so message stays empty for the
        // rows that pass.
        message = CStepCheck::NoStepText(planned);
        if (!message.empty())
            return Result::NoSteps;
        WriteAxis(row, fields.incrementCorrection, axes[i]);
    }
    // Records after the visible ones are hidden lines, rebuilt from their source so they follow
    // edits to the visible line. Hidden lines without a source are kept unchanged.
    for (size_t i = visible; i < axes.size(); ++i) {
        const CAxisData* source = SourceOf(axes[i], axes, visible, fields.model);
        if (!source)
            continue;
        CAxisData derived = *source;
        // The copy keeps the hidden line's own axis type and measurement-order indexes, so its
        // role and its place in the measurement order survive.
        derived.SetAxisType(axes[i].GetAxisType());
        for (int type = 0; type < kNoOfDataTypes; ++type)
            derived.SetMeasIndex(type, axes[i].GetMeasIndex(type));
        axes[i] = derived;
    }

    calTemplate.SetGeneralInfo(description, fields.comments, fields.configuration, fields.family,
                               fields.creator);
    // A new creator goes to the head of the list; a creator already present stays where it is.
    if (std::find(creators.begin(), creators.end(), fields.creator) == creators.end())
        creators.insert(creators.begin(), fields.creator);
    calTemplate.SetCompModels(fields.model, fields.tempModel);
    calTemplate.SetTempCompEnabled(fields.tempEnabled ? 1 : 0);
    calTemplate.SetCmmConst(0, fw::ToDouble(fields.vmax));
    calTemplate.SetCmmConst(1, fw::ToDouble(fields.maxAccel));
    calTemplate.SetDwellTime(Unsigned(fields.dwellTime));
    calTemplate.SetHighSpeedParams(Unsigned(fields.duration), Unsigned(fields.frequency),
                                   Unsigned(fields.filter));
    calTemplate.SetAlignPerVel(Unsigned(fields.alignVel));
    calTemplate.SetAlignPerAccel(Unsigned(fields.alignAccel));
    calTemplate.SetAlignTolerance(Unsigned(fields.alignTolTrans), Unsigned(fields.alignTolAng));
    // Models 2 and 3 switch the standard deflection off; every other model switches it on.
    calTemplate.UseStdDeflection(fields.model == 2 || fields.model == 3 ? 0 : 1);
    // Clearing here means Built always comes with an empty message.
    message.clear();
    return Result::Built;
}

std::string TooFewStepsForMap(const CTemplateFields& fields, const CTemplateTable& table) {
    std::string lines;
    for (const T::Row& row : table.Rows()) {
        // A machine whose travel is the shortest the tolerance allows takes the fewest steps.
        CAxisData planned = ShortestTravel(row, fields.incrementCorrection);
        planned.SetAxisName(row[T::kName]);
        // Each row whose shortest travel has too few steps adds its text and a newline; an empty
        // result means every row passes.
        if (const std::string text = CMapStepCheck::TooFewStepsText(planned); !text.empty())
            lines += text + "\n";
    }
    return lines;
}

} // namespace TemplateBuilder
