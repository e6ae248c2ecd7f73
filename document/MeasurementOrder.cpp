#include "document/MeasurementOrder.h"

#include "document/CmmCalibrationTemplate.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// The sequence within one axis of a plain line: the linear error first, then the angles, the
// straightnesses and roll.
constexpr std::initializer_list<int> kPlainSequence = {
    DT_LINEAR, DT_PITCH, DT_YAW, DT_VER_STRAIGHTNESS, DT_HOR_STRAIGHTNESS, DT_ROLL};

// Volumetric models with an order of their own.
constexpr int kModelVertFlexY = 2;
constexpr int kModelHorFlexZ = 3;
constexpr int kModelColumnFlexXY = 8;

class OrderCounter {
public:
    void Next(CAxisData& axis, int type) { axis.SetMeasIndex(type, m_next++); }
    void Next(CAxisData& axis, std::initializer_list<int> types) {
        for (int type : types)
            Next(axis, type);
    }

private:
    uint32_t m_next = 0;
};

// The last axis of that type in the list, or null.
CAxisData* LastOfType(std::vector<CAxisData>& axes, enAxisType type) {
    CAxisData* found = nullptr;
    for (CAxisData& axis : axes)
        if (axis.GetAxisType() == type)
            found = &axis;
    return found;
}

bool IsFlexLine(const CAxisData& axis) {
    return axis.GetAxisType() == AT_DEFLECTION || axis.GetAxisType() == AT_DEFLECTION_LINE;
}

// The flexing axis F and its deflection line D of a flex model; the model has no order without both.
struct FlexLines {
    explicit FlexLines(std::vector<CAxisData>& axes)
        : f(LastOfType(axes, AT_DEFLECTION)), d(LastOfType(axes, AT_DEFLECTION_LINE)) {}
    bool Found() const { return f && d; }
    // Pairs of F (false) and D (true), in measuring order.
    void Assign(OrderCounter& k, std::initializer_list<std::pair<bool, int>> pairs) const {
        for (const auto& [onD, type] : pairs)
            k.Next(onD ? *d : *f, type);
    }
    CAxisData* f;
    CAxisData* d;
};

constexpr bool F = false;
constexpr bool D = true;

// Y-beam flex measured: F and D interleaved, then the others.
bool OrderVertFlexY(std::vector<CAxisData>& axes) {
    const FlexLines flex(axes);
    if (!flex.Found())
        return false;
    OrderCounter k;
    flex.Assign(k, {{F, DT_LINEAR},
                    {D, DT_LINEAR},
                    {D, DT_PITCH},
                    {F, DT_PITCH},
                    {F, DT_YAW},
                    {F, DT_HOR_STRAIGHTNESS},
                    {D, DT_HOR_STRAIGHTNESS},
                    {F, DT_VER_STRAIGHTNESS},
                    {D, DT_VER_STRAIGHTNESS},
                    {F, DT_ROLL},
                    {D, DT_ROLL}});
    for (CAxisData& axis : axes)
        if (!IsFlexLine(axis))
            k.Next(axis, kPlainSequence);
    return true;
}

// Z flex measured: the other axes first (X measures its horizontal straightness before the
// vertical one), then F with D.
bool OrderHorFlexZ(std::vector<CAxisData>& axes) {
    const FlexLines flex(axes);
    if (!flex.Found())
        return false;
    OrderCounter k;
    for (CAxisData& axis : axes) {
        if (IsFlexLine(axis))
            continue;
        k.Next(axis, {DT_LINEAR, DT_PITCH, DT_YAW});
        if (axis.GetAOM() == AOM_X)
            k.Next(axis, {DT_HOR_STRAIGHTNESS, DT_VER_STRAIGHTNESS});
        else
            k.Next(axis, {DT_VER_STRAIGHTNESS, DT_HOR_STRAIGHTNESS});
        k.Next(axis, DT_ROLL);
    }
    flex.Assign(k, {{F, DT_LINEAR},
                    {D, DT_LINEAR},
                    {F, DT_PITCH},
                    {D, DT_PITCH},
                    {F, DT_YAW},
                    {F, DT_HOR_STRAIGHTNESS},
                    {F, DT_VER_STRAIGHTNESS},
                    {F, DT_ROLL},
                    {D, DT_VER_STRAIGHTNESS}});
    return true;
}

// Column with X/Y flex: the X lines, then the Y lines, then Z.
bool OrderColumnFlexXY(std::vector<CAxisData>& axes) {
    const std::pair<enAxisType, enAxisOfMeasurement> groups[] = {
        {AT_DEFLECTION, AOM_X},   {AT_DEFLECTION_1, AOM_X}, {AT_DEFLECTION_2, AOM_X}, {AT_DEFLECTION, AOM_Y},
        {AT_DEFLECTION_1, AOM_Y}, {AT_DEFLECTION_2, AOM_Y}, {AT_RIGID, AOM_Z}};
    OrderCounter k;
    for (const auto& [type, aom] : groups)
        for (CAxisData& axis : axes)
            if (axis.GetAxisType() == type && axis.GetAOM() == aom)
                k.Next(axis, kPlainSequence);
    return true;
}

} // namespace

bool HasMeasOrder(const CCmmCalibrationTemplate& calTemplate) {
    const std::vector<CAxisData>& axes = calTemplate.GetAxisList();
    if (axes.empty())
        return false;
    uint64_t sum = 0;
    for (int type = 0; type < kNoOfDataTypes; ++type)
        sum += axes.front().GetMeasIndex(type);
    return sum > 0;
}

bool AssignDefaultMeasOrder(CCmmCalibrationTemplate& calTemplate) {
    if (HasMeasOrder(calTemplate))
        return false;
    std::vector<CAxisData>& axes = calTemplate.GetAxisList();
    switch (calTemplate.GetVolCompModel()) {
    case kModelVertFlexY:
        return OrderVertFlexY(axes);
    case kModelHorFlexZ:
        return OrderHorFlexZ(axes);
    case kModelColumnFlexXY:
        return OrderColumnFlexXY(axes);
    default: {
        OrderCounter k;
        for (CAxisData& axis : axes)
            k.Next(axis, kPlainSequence);
        return !axes.empty();
    }
    }
}
