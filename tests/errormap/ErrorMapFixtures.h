#pragma once

#include "document/AxisData.h"
#include "errormap/ErrorMap.h"
#include "framework/core/AppContext.h"
#include "framework/core/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace errormap_test {

// What two computations of one value in double precision may differ by.
inline constexpr double kTol = 1e-12;

// The failure of a divisor the set-up leaves zero.
inline std::string ZeroValue(const std::string& source, const std::string& what) {
    return "The error map could not be calculated because the " + source +
           "\ncontains a zero value for the " + what + "\n";
}

// The texts of the column models' questions.
inline const std::string kQuestion = "\nWould you like to continue anyway?";
inline const std::string kZeroYArm = ZeroValue("template", "Y roll bar length");

// The set-up of a measured line: its axis, signed increment (a negative one sets the negative
// sense), nominal limits and offsets.
struct AxisSpec {
    enAxisOfMeasurement aom = AOM_X;
    double increment = 100.0;
    double negativeLimit = 0.0;
    double positiveLimit = 1000.0;
    uint32_t startOffset = 0;
    uint32_t stopOffset = 100;
};

inline CAxisData MakeAxis(const AxisSpec& spec) {
    CAxisData axis;
    axis.SetAxisName(spec.aom == AOM_X ? "X" : spec.aom == AOM_Y ? "Y" : "Z");
    axis.SetAOM(spec.aom);
    axis.SetNominalIncrement(spec.increment);
    axis.SetNominalLimits(spec.positiveLimit, spec.negativeLimit, 1.0);
    axis.SetLimits(spec.positiveLimit, spec.negativeLimit);
    axis.SetStartOffset(spec.startOffset);
    axis.SetStopOffset(spec.stopOffset);
    return axis;
}

// Sets the errors of a step at its own coordinate.
using ErrorFunction = std::function<void(CStepData& step, double position)>;

inline void NoErrors(CStepData&, double) {}

// Stores a run with equal outward and return steps at the positions, used for every data type.
inline void AddRun(CAxisData& axis, int run, const std::vector<double>& positions,
                   const ErrorFunction& errors = NoErrors) {
    for (double position : positions) {
        double xyz[3] = {0.0, 0.0, 0.0};
        xyz[axis.GetAOM()] = position;
        CStepData step(axis.GetAOM(), xyz[0], xyz[1], xyz[2], 0, 0, 0, 0, 0, 0, CWeatherData());
        errors(step, position);
        axis.AddTail(run, step, RUN_OUTWARD, DTB_ALL);
        axis.AddTail(run, step, RUN_RETURN, DTB_ALL);
    }
    axis.SetRequiredSteps(run, static_cast<uint32_t>(positions.size()));
    for (int k = 0; k < kNoOfDataTypes; ++k) {
        axis.SetUsageInEM(run, k, 1);
    }
}

// first, first + step, ... : count positions.
inline std::vector<double> Positions(double first, double step, int count) {
    std::vector<double> positions;
    for (int i = 0; i < count; ++i) {
        positions.push_back(first + step * i);
    }
    return positions;
}

// An axis of the zero fixture: increment 100 over 0..1000, stop offset 100, one run of ten points
// at 0, 100, ..., 900 with the errors given.
inline CAxisData MeasuredAxis(enAxisOfMeasurement aom, const ErrorFunction& errors = NoErrors) {
    AxisSpec spec;
    spec.aom = aom;
    CAxisData axis = MakeAxis(spec);
    AddRun(axis, 0, Positions(0.0, 100.0, 10), errors);
    return axis;
}

inline CAxisData AxisWithRun(const AxisSpec& spec, const std::vector<double>& positions,
                             const ErrorFunction& errors) {
    CAxisData axis = MakeAxis(spec);
    AddRun(axis, 0, positions, errors);
    return axis;
}

// An axis of the zero fixture measured as the deflection line of a flexing beam.
inline CAxisData DeflectionLine(enAxisOfMeasurement aom, const ErrorFunction& errors = NoErrors) {
    CAxisData axis = MeasuredAxis(aom, errors);
    axis.SetAxisName("D");
    axis.SetAxisType(AT_DEFLECTION_LINE);
    return axis;
}

// Every data type of the axis starts at the position.
inline void SetStarts(CAxisData& axis, const CCmmPos& position) {
    for (int k = 0; k < kNoOfDataTypes; ++k) {
        axis.SetStartPos(k, position);
    }
}

// The own coordinate of map point i of a run of ten measured points and one extended point,
// first + i * step up to point 10; the points after it repeat point 10.
inline double At(int i, double first = 0.0, double step = 100.0) {
    return first + step * std::min(i, 10);
}

// A map of the X, Y and Z axes of the zero fixture, with optical offsets and fixture correction;
// tests change the records before computing.
template <class Model> struct XYZMap {
    CAxisData x = MeasuredAxis(AOM_X);
    CAxisData y = MeasuredAxis(AOM_Y);
    CAxisData z = MeasuredAxis(AOM_Z);
    COpticalOffsetData offsets;
    CFixCorrData fixture;
    Model map;

    virtual ~XYZMap() = default;
    virtual int Compute(std::string& message) {
        map.SetAxisDataX(x);
        map.SetAxisDataY(y);
        map.SetAxisDataZ(z);
        map.SetOpticalOffsetData(offsets);
        map.SetFixtureCorrection(fixture);
        map.SetSerialNo("SN1");
        return map.ComputeErrorMap(message);
    }
    // Computes and expects no message.
    int Compute() {
        std::string message;
        const int result = Compute(message);
        EXPECT_EQ(message, "");
        return result;
    }
    void SetOffset(int r, int a, int d, double value) { offsets.SetOffsetData(value, 12 * r + 3 * a + d); }
};

// Compares one block of a map (its first count values, all when count is negative).
inline void ExpectBlock(CErrorMap& map, enAxis axis, int type, const std::function<double(int)>& expected,
                        int count = -1, double tolerance = 1e-12) {
    std::vector<double> block;
    ASSERT_EQ(map.GetErrorMap(axis, type, block), 1) << "axis " << axis << " type " << type;
    const int n = count < 0 ? static_cast<int>(block.size()) : count;
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(block[i], expected(i), tolerance)
            << "axis " << axis << " type " << type << " point " << i;
    }
}

// Every result array of the map has the size given for its slot and holds zeros only.
inline void ExpectZeroArrays(CErrorMap& map, const size_t (&sizes)[CErrorMap::kNoOfSlots]) {
    for (int slot = 0; slot < CErrorMap::kNoOfSlots; ++slot) {
        std::vector<double> values;
        ASSERT_EQ(map.GetErrorMap(static_cast<enAxis>(slot), values), 1);
        EXPECT_EQ(values.size(), sizes[slot]) << slot;
        EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](double v) { return v == 0.0; })) << slot;
    }
}

// Installs a scripted prompt for the lifetime of the object.
class PromptScope {
public:
    PromptScope() : m_scope(WithPrompt(&prompt)) {}
    fw::ScriptedPrompt prompt;

private:
    static fw::AppContext WithPrompt(fw::Prompt* p) {
        fw::AppContext context = fw::Context();
        context.prompt = p;
        return context;
    }
    fw::ScopedContext m_scope;
};

// A change to a map's records that makes its computation fail with the message.
template <class Fixture> struct FailureCase {
    const char* what;
    std::function<void(Fixture&)> change;
    std::string message;
};

// Each change makes the computation of a fixture that computed fail with its message, without a
// question to the operator and leaving the map not calculated.
template <class Fixture> void ExpectFailuresWithoutQuestion(const std::vector<FailureCase<Fixture>>& cases) {
    for (const FailureCase<Fixture>& c : cases) {
        PromptScope scope;
        Fixture fixture;
        ASSERT_EQ(fixture.Compute(), 1) << c.what;
        c.change(fixture);
        std::string message;
        EXPECT_EQ(fixture.Compute(message), 0) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_EQ(fixture.map.IsCalculated(), 0) << c.what;
        EXPECT_TRUE(scope.prompt.Calls().empty()) << c.what;
    }
}

} // namespace errormap_test
