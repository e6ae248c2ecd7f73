/*
 * Walks every slot of an error map and each data type's block, stopping at the first value that
 * fails CStepPlausibility's bound and turning it into a message for the operator. After the
 * blocks, the slot's whole value list is checked only for being finite. The first refusal found
 * returns 0; 1 needs every slot to pass both scans.
 */
#include "errormap/CompensationMapCheck.h"

#include "document/RecordTypes.h"
#include "document/StepPlausibility.h"
#include "errormap/ErrorMap.h"
#include "framework/core/Format.h"

#include <cmath>
#include <vector>

namespace {

// Roll, pitch and yaw are angles: they are held to the angular bound and shown in rad, while every
// other type is shown in mm.
bool IsAngle(int type) {
    return type == DT_ROLL || type == DT_PITCH || type == DT_YAW;
}

// The map points are counted from 1 for the operator, and placed by the axis's start and increment.
std::string Refusal(const CErrorMap& map, enAxis axis, int type, size_t i, size_t points, double v) {
    const std::string value = !std::isfinite(v) ? std::string("a value that is not a number")
                              : IsAngle(type)   ? fw::FormatShown("the value %g rad", v)
                                                : fw::FormatShown("the value %g mm", v);
    // A slot without a start of its own (the D line of a map without one) is not placed.
    const double start = map.GetStartPosition(axis);
    // The position is the start plus i increments. For example, start 100, increment 25 and index
    // 2 give " (150.000 mm along the axis)", reported as map point 3.
    const std::string place = start == CErrorMap::kNoPosition
                                  ? std::string()
                                  : fw::FormatShown(" (%.3f mm along the axis)",
                                                    start + static_cast<double>(i) * map.GetIncrement(axis));
    return fw::Format(
        "The compensation file was not written because the error map holds\n%s for the %s of the "
        "%s\nat map point %i of %i%s.\nNo machine has a linear or straightness error above 10 "
        "mm\nor an angular error above 0.1 rad. Please check the axis data,\nthe start positions "
        "and the optical offsets of the template.",
        value.c_str(), CStepPlausibility::ErrorName(type), CErrorMap::SlotLabel(axis),
        static_cast<int>(i + 1), static_cast<int>(points), place.c_str());
}

} // namespace

int CCompensationMapCheck::Check(CErrorMap& map, std::string& message) {
    for (int slot = 0; slot < CErrorMap::kNoOfSlots; ++slot) {
        const enAxis axis = static_cast<enAxis>(slot);
        for (int type = 0; type < kNoOfDataTypes; ++type) {
            std::vector<double> block;
            // A type with no block in this slot is skipped, not refused.
            if (!map.GetErrorMap(axis, type, block)) {
                continue;
            }
            for (size_t i = 0; i < block.size(); ++i) {
                const double v = block[i];
                if (CStepPlausibility::Holds(IsAngle(type), v)) {
                    continue;
                }
                message = Refusal(map, axis, type, i, block.size(), v);
                return 0;
            }
        }
        // Values outside the blocks (none in a map of this program) are written all the same.
        std::vector<double> values;
        // Here a failed read refuses the map, whereas a missing block above was only skipped.
        if (!map.GetErrorMap(axis, values)) {
            message.clear();
            return 0;
        }
        for (size_t i = 0; i < values.size(); ++i) {
            // Only finiteness is checked here, not the size bound. The index reported is counted
            // from 0, unlike the map points above.
            if (!std::isfinite(values[i])) {
                message = fw::Format("The compensation file was not written because the error map holds\na "
                                     "value that is not a number for the %s (value %i).",
                                     CErrorMap::SlotLabel(slot), static_cast<int>(i));
                return 0;
            }
        }
    }
    return 1;
}
