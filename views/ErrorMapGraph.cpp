/*
 * Computes the layout of an error-map plot without painting it. SetupGraph drives the rest: it
 * sets the X ticks by axis kind and takes the title and Y title. It then derives the X range from
 * the series' start, increment and count through GetAxisLimits, and the Y range and tick from the
 * values in shown units through GetDataLimits. Annotation builds the box text from the fixture
 * corrections or the standard-deflection coefficients. MapAxisOf tells which map axis an axis
 * record belongs to.
 */
#include "views/ErrorMapGraph.h"

#include "framework/core/Format.h"
#include "views/AxisDataGraph.h"
#include "views/GraphLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// A value already on the spacing (allowing for the rounding of the division) stays where it is.
double RaiseToMultiple(double v, double spacing) {
    // For example, 250 with spacing 100 gives q 2.5 and rises to 300, while 300 stays 300.
    const double q = v / spacing;
    return std::fabs(q - std::round(q)) < 1e-9 ? v : std::ceil(q) * spacing;
}

double LowerToMultiple(double v, double spacing) {
    const double q = v / spacing;
    return std::fabs(q - std::round(q)) < 1e-9 ? v : std::floor(q) * spacing;
}

const char* AxisLetter(enAxis axis) {
    switch (axis) {
    case AXIS_X:
    case AXIS_X1:
    case AXIS_X2:
        return "X";
    case AXIS_Y:
    case AXIS_Y1:
    case AXIS_Y2:
        return "Y";
    case AXIS_Z:
        return "Z";
    case AXIS_D:
        return "D";
    case AXIS_W:
        return "W";
    default:
        return nullptr;
    }
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not matched again.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

void CErrorMapGraph::TruncateTail(std::vector<double>& values) {
    if (values.size() < 2)
        return;
    size_t keep = values.size();
    // For example, {1, 2, 3, 3, 3} keeps {1, 2, 3}, and {5, 5} keeps {5}.
    while (keep >= 2 && values[keep - 1] == values[keep - 2])
        --keep;
    values.resize(keep);
}

double CErrorMapGraph::UnitFactor(int component) {
    if (component >= DT_LINEAR && component <= DT_VER_STRAIGHTNESS)
        return 1000.0;
    if (component >= DT_ROLL && component <= DT_YAW)
        return 1000000.0;
    return 0.0;
}

std::string CErrorMapGraph::Title(enAxis axis, int type) {
    static const char* const kTypes[] = {
        "Linear", "Horizontal Straightness", "Vertical Straightness", "Roll", "Pitch", "Yaw"};
    const char* letter = AxisLetter(axis);
    if (!letter || type < 0 || type >= kNoOfDataTypes)
        return {};
    return std::string("Errormap ") + letter + "-Axis: " + kTypes[type];
}

std::string CErrorMapGraph::TitleAxisY(enAxis axis, int type) {
    if (!AxisLetter(axis) || type < 0 || type >= kNoOfDataTypes)
        return {};
    // The rotary axis has no length: its "linear" error is an angle too.
    const bool angle = type >= DT_ROLL || axis == AXIS_W;
    return angle ? "Error [\xB5rad]" : "Error [\xB5m]";
}

void CErrorMapGraph::GetAxisLimits(const Series& series, double grid, double& min, double& max) {
    const double s = series.start;
    const double d = series.increment;
    // n is the number of intervals: 11 values starting at 0 in steps of 50 span 0..500. A negative
    // increment puts the start at the top of the range.
    const double n = series.values.empty() ? 0.0 : double(series.values.size() - 1);
    if (d > 0.0) {
        min = s;
        max = s + n * d;
    } else if (d < 0.0) {
        min = s + n * d;
        max = s;
    } else {
        min = -1.0;
        max = 1.0;
    }
    if (grid > 0.0) {
        max = RaiseToMultiple(max, grid);
        min = LowerToMultiple(min, grid);
    }
}

void CErrorMapGraph::GetDataLimits(const Series& series, double unit, double& min, double& max,
                                   double& tick) {
    min = max = 0.0;
    if (!series.values.empty()) {
        const auto [lo, hi] = std::minmax_element(series.values.begin(), series.values.end());
        min = *lo;
        max = *hi;
    }
    // Empty or flat data would give a zero span and no usable tick, so it becomes -1..1 before
    // scaling.
    if (min == max) {
        min = -1.0;
        max = 1.0;
    }
    min *= unit;
    max *= unit;
    tick = CAxisDataGraph::GetTickSpacing(12, min, max);
    max = RaiseToMultiple(max, tick);
    min = LowerToMultiple(min, tick);
}

bool CErrorMapGraph::SetupGraph(const Series& series, int displayType, CGraphLayout& layout) {
    // Length axes tick every 100 mm with grid lines at a quarter of that, 25 mm. The rotary axis
    // ticks every 0.785 with three decimals.
    double xTick = 100.0;
    if (series.axis == AXIS_W) {
        xTick = 0.785;
        layout.SetXDecimal(3);
        layout.SetTitleAxisX("Measured Angle (Nominal) [\xB0]");
    } else {
        layout.SetXDecimal(0);
        layout.SetTitleAxisX("Measured Axis (Nominal) [mm]");
    }
    layout.SetTicksSpacingX(xTick);
    layout.SetGridTicksSpacingX(xTick / 4.0);

    const std::string title = Title(series.axis, displayType);
    if (title.empty())
        return false;
    layout.SetTitle(title);
    layout.SetTitleAxisY(TitleAxisY(series.axis, displayType));

    double xMin = 0.0;
    double xMax = 0.0;
    GetAxisLimits(series, xTick / 4.0, xMin, xMax);
    double yMin = 0.0;
    double yMax = 0.0;
    double yTick = 1.0;
    GetDataLimits(series, UnitFactor(series.component), yMin, yMax, yTick);
    layout.SetTicksSpacingY(yTick);
    layout.SetRange(xMin, yMin, xMax, yMax);
    // A span under 0.1 shown units gets three decimals, otherwise two.
    layout.SetYDecimal(yMax - yMin < 0.1 ? 3 : 2);
    layout.SetGridTicksSpacingY(yTick / 5.0);
    return true;
}

std::string CErrorMapGraph::Annotation(enAxis axis, int component, const CFixCorrData& fixture,
                                       bool stdDeflectionUsed, const CStdDeflection& deflection,
                                       int machineType) {
    if (axis == AXIS_D) {
        if (!stdDeflectionUsed)
            return {};
        // Bit 1 (horizontal arm) wins over bit 0 (bridge).
        const char* v = (machineType & 2) ? "x" : (machineType & 1) ? "y" : "";
        // Prints coefficients 1..5 of the component, each followed by '#', so the sign printed by
        // %+ can be turned into a spaced operator below. For example, '+1.2e-03·y#-4.0e-05·y^2'
        // becomes '+1.2e-03·y - 4.0e-05·y^2'.
        std::string text = fw::FormatShown(
            "Error = %+.1e\xB7%s#%+.1e\xB7%s^2#%+.1e\xB7%s^3#%+.1e\xB7%s^4#%+.1e\xB7%s^5",
            deflection.GetParameter(component, 1), v, deflection.GetParameter(component, 2), v,
            deflection.GetParameter(component, 3), v, deflection.GetParameter(component, 4), v,
            deflection.GetParameter(component, 5), v);
        ReplaceAll(text, "#+", " + ");
        ReplaceAll(text, "#-", " - ");
        return text;
    }
    // Roll gets the fixture's skew for the axis in µrad/m, while the three straightness cases
    // below get a squareness in µm/m.
    if (component == DT_ROLL) {
        switch (axis) {
        case AXIS_X:
            return fw::FormatShown("X Fixture Corr. = %3.2f \xB5rad/m", fixture.GetSkewX());
        case AXIS_Y:
            return fw::FormatShown("Y Fixture Corr. = %3.2f \xB5rad/m", fixture.GetSkewY());
        case AXIS_Z:
            return fw::FormatShown("Z Fixture Corr. = %3.2f \xB5rad/m", fixture.GetSkewZ());
        default:
            return {};
        }
    }
    if (axis == AXIS_X && component == DT_HOR_STRAIGHTNESS)
        return fw::FormatShown("YX Fixture Corr. = %3.2f \xB5m/m", fixture.GetSquareYX());
    if (axis == AXIS_Z && component == DT_VER_STRAIGHTNESS)
        return fw::FormatShown("YZ Fixture Corr. = %3.2f \xB5m/m", fixture.GetSquareYZ());
    if (axis == AXIS_Z && component == DT_HOR_STRAIGHTNESS)
        return fw::FormatShown("XZ Fixture Corr. = %3.2f \xB5m/m", fixture.GetSquareXZ());
    return {};
}

std::optional<enAxis> CErrorMapGraph::MapAxisOf(enAxisOfMeasurement aom, enAxis shown, int machineType) {
    switch (aom) {
    case AOM_X:
        return AXIS_X;
    case AOM_Y:
        // The bridge's deflection line runs along Y.
        return shown == AXIS_D && (machineType & 1) ? AXIS_D : AXIS_Y;
    case AOM_Z:
        return AXIS_Z;
    // Any other axis of measurement belongs to no map axis.
    default:
        return std::nullopt;
    }
}
