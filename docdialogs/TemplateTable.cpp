/*
 * Keeps the template editor's axis table as rows of texts and keeps them in step with the
 * template's axis records. Load turns each visible axis record into a row. Build replaces both the
 * rows and the records with a model's fixed plan and default texts, then sets the models and the
 * default measurement order. MoveUp and MoveDown swap a row and the record at the same index. That
 * pairing holds only while every visible axis comes before the hidden deflection lines, as PlanOf
 * orders them. RoleOf maps an axis name to its role under each model.
 */
#include "docdialogs/TemplateTable.h"

#include "document/CmmCalibrationTemplate.h"
#include "document/MeasurementOrder.h"
#include "framework/core/Format.h"

#include <utility>

namespace {

constexpr const char* kPrimary = "Primary";
constexpr const char* kSecondary = "Secondary";
constexpr const char* kTertiary = "Tertiary";
constexpr const char* kX = "X - Axis";
constexpr const char* kY = "Y - Axis";
constexpr const char* kZ = "Z - Axis";

// These three types are the derived deflection lines. They get no table row but stay in the axis
// list.
bool IsHidden(const CAxisData& axis) {
    const enAxisType type = axis.GetAxisType();
    return type == AT_DEFLECTION_LINE || type == AT_DEFLECTION_1 || type == AT_DEFLECTION_2;
}

// Any type other than rigid or deflection shows an empty text.
std::string TypeText(enAxisType type) {
    if (type == AT_RIGID)
        return "Rigid";
    if (type == AT_DEFLECTION)
        return "Deflection";
    return {};
}

std::string RollText(enRollMethod method) {
    if (method == RM_DIRECT)
        return "Levels";
    if (method == RM_FROM_STRAIGHTNESS)
        return "Auxiliary";
    return {};
}

// Only the exact names "X - Axis", "Y - Axis" and "Z - Axis" map to an axis. Any other text gives
// AOM_NONE.
enAxisOfMeasurement AxisOf(const std::string& name) {
    if (name == kX)
        return AOM_X;
    if (name == kY)
        return AOM_Y;
    if (name == kZ)
        return AOM_Z;
    return AOM_NONE;
}

// The defaults every row gets after a model choice; roll, smoothing, weights and limits stay empty.
void SetDefaults(CTemplateTable::Row& row) {
    using T = CTemplateTable;
    // Each pair is a column and its default text, written in order over a freshly built row.
    const std::pair<int, const char*> defaults[] = {
        {T::kIncrement, "25"}, {T::kSensorOffset, "65"}, {T::kStartOffset, "0"}, {T::kStopOffset, "0"},
        {T::kHysteresis, "1"}, {T::kExpCoeff, "10"},     {T::kRuns, "1"},        {T::kSamples, "5"},
        {T::kPreAvg, "1"},     {T::kTolerance, "50"},    {T::kLinWindow, "0.3"}, {T::kAngWindow, "3"},
        {T::kVelocity, "100"}, {T::kAccel, "100"},
    };
    for (const auto& [column, text] : defaults)
        row[column] = text;
}

// One planned axis record: its name and type, with deflectionText marking a row that displays
// "Deflection" over a rigid type.
struct PlannedAxis {
    const char* name;
    enAxisType type;
    // The column model's flexible rows read "Deflection" while their axes stay rigid until the
    // rebuild gives them the type of their text.
    bool deflectionText = false;
};

// The lines of a model in table order, the hidden deflection lines (if any) last.
std::vector<PlannedAxis> PlanOf(int model) {
    // Models 4 and 5 and any unknown number return an empty plan, which CanBuild and Build treat
    // as a refusal.
    switch (model) {
    case 0:
    case 1:
    case 7:
        return {{kY, AT_RIGID}, {kZ, AT_RIGID}, {kX, AT_RIGID}};
    case 2:
        return {{kY, AT_DEFLECTION}, {kZ, AT_RIGID}, {kX, AT_RIGID}, {kY, AT_DEFLECTION_LINE}};
    case 3:
        return {{kX, AT_RIGID}, {kZ, AT_DEFLECTION}, {kY, AT_RIGID}, {kZ, AT_DEFLECTION_LINE}};
    case 6:
        return {{kX, AT_RIGID}, {kY, AT_RIGID}, {kZ, AT_RIGID}};
    // Model 8 has seven records but only three rows. X and Y read "Deflection" while their records
    // stay rigid, and the four deflection lines after Z stay hidden.
    case CTemplateTable::kModelColumnFlexXY:
        return {{kX, AT_RIGID, true},  {kY, AT_RIGID, true},  {kZ, AT_RIGID},       {kX, AT_DEFLECTION_1},
                {kX, AT_DEFLECTION_2}, {kY, AT_DEFLECTION_1}, {kY, AT_DEFLECTION_2}};
    default:
        return {};
    }
}

} // namespace

const std::array<CTemplateTable::Heading, CTemplateTable::kColumns>& CTemplateTable::Headings() {
    static const std::array<Heading, kColumns> headings = {{
        {"Axis", 65, "Axis"},
        {"Name", 55, "Name"},
        {"Type", 50, "Type"},
        {"Incr.", 50, "Incr.\n[mm]"},
        {"Init. Sns. Offset", 35, "Init. Sns.\nOffset\n[mm]"},
        {"Start Offset", 50, "Start\nOffset\n[mm]"},
        {"Stop Offset", 50, "Stop\nOffset\n[mm]"},
        {"H-Move", 50, "H-Move\n[mm]"},
        {"E-Coeff.", 50, "E-Coeff.\n[ppm/\u00B0C]"},
        {"Roll", 63, "Roll"},
        {"Req. Runs", 37, "Req.\nRuns"},
        {"Samples", 55, "Samples"},
        {"Pre Avg.", 40, "Pre\nAvg."},
        {"Smooth", 50, "Smooth"},
        {"W0", 40, "W0"},
        {"W1", 40, "W1"},
        {"W2", 40, "W2"},
        {"+ Lim.", 63, "+ Lim.\n[mm]"},
        {"- Lim.", 63, "- Lim.\n[mm]"},
        {"Tol.", 45, "Tol.\n[mm]"},
        {"Lin. Wnd.", 52, "Lin.\nWnd.\n[\u00B5m]"},
        {"Ang. Wnd.", 52, "Ang.\nWnd.\n[\u00B5rad]"},
        {"% Vel.", 50, "% Vel."},
        {"% Accel.", 55, "% Accel."},
    }};
    return headings;
}

const std::vector<std::string>& CTemplateTable::ModelNames() {
    static const std::vector<std::string> names = {
        "Vertical Bridge (129) - No Deflection",
        "Vertical Bridge (129) - Flexible Y-Axis",
        "Vertical Bridge (129) - Flexible Y-Axis - Measured",
        "Horizontal (130) - Flexible Z - Measured",
        "Vertical, Rot. Table (133) - No Flex Axis",
        "Vertical, Rot. Table (133)-Flexible Y-Axis",
        "Column  (144) - No Flex Axis",
        "Moving Table (129) - No Deflection",
        "Column (272) - Flex X,Y",
    };
    return names;
}

// Roles are picked by axis value from three-name arrays. For example, Z is Secondary under model
// 3, while Y is Primary under models 0, 1, 2 and 7.
std::string CTemplateTable::RoleOf(int model, const std::string& axisName) {
    const enAxisOfMeasurement axis = AxisOf(axisName);
    if (axis == AOM_NONE)
        return {};
    if (model == 3) {
        const char* roles[] = {kPrimary, kTertiary, kSecondary};
        return roles[axis];
    }
    if (model == 6 || model == kModelColumnFlexXY) {
        const char* roles[] = {kPrimary, kSecondary, kTertiary};
        return roles[axis];
    }
    const char* roles[] = {kSecondary, kPrimary, kTertiary};
    return roles[axis];
}

// Rows follow the order of the template's visible axes, and hidden ones may appear anywhere in the
// list.
bool CTemplateTable::Load(const CCmmCalibrationTemplate& calTemplate) {
    m_rows.clear();
    bool incrementCorrection = true;
    const int model = calTemplate.GetVolCompModel();
    for (const CAxisData& axis : calTemplate.GetAxisList()) {
        if (IsHidden(axis))
            continue;
        Row row;
        row[kRole] = RoleOf(model, axis.GetAxisName());
        row[kName] = axis.GetAxisName();
        row[kType] = TypeText(axis.GetAxisType());
        const double increment = axis.GetNominalIncrement();
        // A negative direction is shown as a negative increment, so 25 measured negatively reads
        // "-25.0000".
        row[kIncrement] = fw::FormatShown("%3.4f", axis.GetADS() == ADS_NEGATIVE ? -increment : increment);
        row[kSensorOffset] = fw::FormatShown("%.0f", axis.GetSensorHeadOffset());
        row[kStartOffset] = fw::Format("%i", int(axis.GetStartOffset()));
        row[kStopOffset] = fw::Format("%i", int(axis.GetStopOffset()));
        row[kHysteresis] = fw::Format("%i", int(axis.GetHysteresisIncrement()));
        row[kExpCoeff] = fw::FormatShown("%3.3f", axis.GetScaleExpCoeff());
        row[kRoll] = RollText(axis.GetRollMethod());
        row[kRuns] = fw::Format("%i", int(axis.GetReqNoOfRuns()));
        row[kSamples] = fw::Format("%i", int(axis.GetNoOfSamplesPerStep()));
        row[kPreAvg] = fw::Format("%i", int(axis.GetNoOfPreAvg()));
        const double w0 = axis.GetSMWeightFactor(0, 0);
        const double w1 = axis.GetSMWeightFactor(0, 1);
        const double w2 = axis.GetSMWeightFactor(0, 2);
        row[kW0] = fw::FormatShown("%4.0f", w0);
        row[kW1] = fw::FormatShown("%4.0f", w1);
        row[kW2] = fw::FormatShown("%4.0f", w2);
        // Smoothing reads "No" only for the exact weights 100, 0 and 0; any other weights read
        // "Yes".
        row[kSmooth] = w0 == 100.0 && w1 == 0.0 && w2 == 0.0 ? "No" : "Yes";
        double positive = 0.0, negative = 0.0, tolerance = 0.0;
        axis.GetNominalLimits(positive, negative, tolerance);
        row[kPosLimit] = fw::FormatShown("%3.3f", positive);
        row[kNegLimit] = fw::FormatShown("%3.3f", negative);
        row[kTolerance] = fw::FormatShown("%3.2f", tolerance);
        row[kLinWindow] = fw::FormatShown("%.3f", axis.GetStabilityLinear());
        row[kAngWindow] = fw::FormatShown("%.3f", axis.GetStabilityAngle());
        row[kVelocity] = fw::Format("%i", int(axis.GetPerVel()));
        row[kAccel] = fw::Format("%i", int(axis.GetPerAccel()));
        m_rows.push_back(row);
        // Each visible axis overwrites the flag, so the last visible axis decides; an empty list
        // keeps true.
        incrementCorrection = axis.UsesIncrementCorrection() != 0;
    }
    return incrementCorrection;
}

bool CTemplateTable::CanBuild(int model) {
    return !PlanOf(model).empty();
}

// The plan is checked before anything is cleared, so a refused model leaves the rows and the
// template untouched.
bool CTemplateTable::Build(int model, int tempModel, CCmmCalibrationTemplate& calTemplate) {
    const std::vector<PlannedAxis> plan = PlanOf(model);
    if (plan.empty())
        return false;
    std::vector<CAxisData>& axes = calTemplate.GetAxisList();
    axes.clear();
    m_rows.clear();
    for (const PlannedAxis& planned : plan) {
        CAxisData axis(planned.type, planned.name);
        // Hidden lines get no axis value and no row, which is why the table can have fewer rows
        // than the template has axes.
        if (IsHidden(axis)) {
            axes.push_back(axis);
            continue;
        }
        axis.SetAOM(AxisOf(planned.name));
        axes.push_back(axis);
        Row row;
        row[kRole] = RoleOf(model, planned.name);
        row[kName] = planned.name;
        row[kType] = planned.deflectionText ? TypeText(AT_DEFLECTION) : TypeText(planned.type);
        SetDefaults(row);
        m_rows.push_back(row);
    }
    calTemplate.SetCompModels(model, tempModel);
    // The default order is assigned after the axis list is complete, so it covers every record,
    // hidden ones included.
    AssignDefaultMeasOrder(calTemplate);
    return true;
}

bool CTemplateTable::Swap(int upper, CCmmCalibrationTemplate& calTemplate) {
    std::vector<CAxisData>& axes = calTemplate.GetAxisList();
    // Both bounds are needed. Checking against Count stops a visible row from being swapped with a
    // hidden record after it, and MoveUp(0) or MoveDown on the last row returns false.
    if (upper < 0 || upper + 1 >= Count() || upper + 1 >= int(axes.size()))
        return false;
    std::swap(m_rows[upper], m_rows[upper + 1]);
    std::swap(axes[upper], axes[upper + 1]);
    return true;
}

bool CTemplateTable::MoveUp(int row, CCmmCalibrationTemplate& calTemplate) {
    return Swap(row - 1, calTemplate);
}

bool CTemplateTable::MoveDown(int row, CCmmCalibrationTemplate& calTemplate) {
    return Swap(row, calTemplate);
}
