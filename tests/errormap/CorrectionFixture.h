#pragma once

// A document whose displayed run corrects a map, and the existing map it corrects, for the tests
// of the map correction and its dialog.

#include "tests/errormap/ControllerFixture.h"
#include "tests/standins/StandinTest.h"

namespace errormap_test {

// The ".cmp" maps of the stand-in tests.
struct CmpFiles : StandinTest {
    using StandinTest::CmpValue;
    using StandinTest::MakeCmp;
    using StandinTest::ObjectOf;
};

inline constexpr int kN = 6; // values per line of the existing map
// The existing map's Y line: start 20.5, increment -30.
inline constexpr double kMapStartY = 20.5;

class CorrectionContextTest : public ControllerContextTest {
protected:
    CorrectionContextTest() { WriteText(Path("old.cmp"), CmpFiles::MakeCmp(130, kN)); }

    // A Y axis measured against increasing Y, as the map runs, starting where the map starts (plus
    // offset), with one run of outward and return values of an error type.
    static CAxisData YAxis(const std::vector<double>& outward, const std::vector<double>& back, int type,
                           double offset = 0.0) {
        CAxisData axis(AT_RIGID, "Y");
        axis.SetAOM(AOM_Y);
        axis.SetNominalIncrement(-30.0);
        axis.SetNominalLimits(150.0, 0.0, 1.0);
        axis.SetLimits(150.0, 0.0);
        axis.SetStartPos(type, CCmmPos(0.0, kMapStartY + offset, 0.0));
        AddRun(axis, 0, outward, back, type);
        return axis;
    }
    static void AddRun(CAxisData& axis, int run, const std::vector<double>& outward,
                       const std::vector<double>& back, int type) {
        for (size_t k = 0; k < outward.size(); ++k) {
            CStepData step;
            step.SetAOM(axis.GetAOM());
            step.SetData(type, outward[k], 0);
            axis.AddTail(run, step, RUN_OUTWARD, DTB_ALL);
        }
        for (double v : back) {
            CStepData step;
            step.SetAOM(axis.GetAOM());
            step.SetData(type, v, 0);
            axis.AddTail(run, step, RUN_RETURN, DTB_ALL);
        }
        axis.SetRequiredSteps(run, uint32_t(outward.size()));
        axis.SetUsageInEM(run, type, 1);
    }

    // The document displaying the Y axis and the error type.
    static std::unique_ptr<COrvaneDoc> Document(const CAxisData& axis, int type) {
        auto doc = MakeDocument(0, {axis});
        doc->SetDisplayAxisSlot(AXIS_Y);
        doc->SetDisplayDataType(type);
        return doc;
    }
};

} // namespace errormap_test
