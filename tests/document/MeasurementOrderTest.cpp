/*
 * Checks AssignDefaultMeasOrder and HasMeasOrder on templates that Plan builds from a model number
 * and a list of axes. The assignment is expected to number each measured pair of axis position and
 * data type in measuring order, with an order that depends on the model. It is also expected to
 * refuse when the model's deflection line is missing or an order already exists. ExpectOrder
 * compares the whole index table, so pairs that must stay unmeasured are checked too.
 */
#include "document/MeasurementOrder.h"

#include "document/CmmCalibrationTemplate.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct Line {
    enAxisOfMeasurement aom;
    enAxisType type;
};

// Only the first comp model argument varies; each line becomes an axis named "axis", appended in
// the listed order.
CCmmCalibrationTemplate Plan(int model, const std::vector<Line>& lines) {
    CCmmCalibrationTemplate t;
    t.SetCompModels(model, 0);
    for (const Line& l : lines) {
        CAxisData axis(l.type, "axis");
        axis.SetAOM(l.aom);
        t.GetAxisList().push_back(axis);
    }
    return t;
}

// (axis position, data type) in measuring order: the k-th pair must carry index k; every pair
// not listed must have kept index 0.
void ExpectOrder(const CCmmCalibrationTemplate& t, const std::vector<std::pair<int, int>>& order) {
    const std::vector<CAxisData>& axes = t.GetAxisList();
    // Index 0 marks both the first pair in order and any pair never measured, so the two cannot be
    // told apart here.
    std::vector<std::vector<int>> expected(axes.size(), std::vector<int>(kNoOfDataTypes, 0));
    for (size_t k = 0; k < order.size(); ++k)
        expected.at(size_t(order[k].first)).at(size_t(order[k].second)) = int(k);
    for (size_t a = 0; a < axes.size(); ++a)
        for (int type = 0; type < kNoOfDataTypes; ++type)
            EXPECT_EQ(axes[a].GetMeasIndex(type), uint32_t(expected[a][size_t(type)]))
                << "axis " << a << " type " << type;
}

// The plain sequence of one axis: linear, pitch, yaw, vertical, horizontal, roll.
void Plain(std::vector<std::pair<int, int>>& order, int axis) {
    for (int type : {DT_LINEAR, DT_PITCH, DT_YAW, DT_VER_STRAIGHTNESS, DT_HOR_STRAIGHTNESS, DT_ROLL})
        order.push_back({axis, type});
}

// Short names for the six data types, used in the interleaved orders below.
constexpr int L = DT_LINEAR, H = DT_HOR_STRAIGHTNESS, V = DT_VER_STRAIGHTNESS, R = DT_ROLL, P = DT_PITCH,
              W = DT_YAW;

} // namespace

TEST(MeasurementOrder, PlainModelsGoAxisByAxisInListOrder) {
    // Models 0, 1 and 6 all give the plain sequence axis after axis: indices 0 to 17, position 0
    // first.
    for (int model : {0, 1, 6}) {
        CCmmCalibrationTemplate t =
            Plan(model, {{AOM_Y, AT_RIGID}, {AOM_Z, AT_RIGID}, {AOM_X, AT_DEFLECTION}});
        ASSERT_TRUE(AssignDefaultMeasOrder(t));
        std::vector<std::pair<int, int>> order;
        for (int a = 0; a < 3; ++a)
            Plain(order, a);
        ExpectOrder(t, order);
        EXPECT_TRUE(HasMeasOrder(t));
    }
}

TEST(MeasurementOrder, BridgeWithYFlexInterleavesTheFlexingAxisAndItsDeflectionLine) {
    // X rigid, the flexing Y, Z rigid, the deflection line.
    CCmmCalibrationTemplate t =
        Plan(2, {{AOM_X, AT_RIGID}, {AOM_Y, AT_DEFLECTION}, {AOM_Z, AT_RIGID}, {AOM_Y, AT_DEFLECTION_LINE}});
    ASSERT_TRUE(AssignDefaultMeasOrder(t));
    std::vector<std::pair<int, int>> order = {{1, L}, {3, L}, {3, P}, {1, P}, {1, W}, {1, H},
                                              {3, H}, {1, V}, {3, V}, {1, R}, {3, R}};
    Plain(order, 0);
    Plain(order, 2);
    ExpectOrder(t, order); // the deflection line's yaw is not measured: it keeps 0
}

TEST(MeasurementOrder, HorizontalArmWithZFlexMeasuresTheOtherAxesFirst) {
    CCmmCalibrationTemplate t =
        Plan(3, {{AOM_Z, AT_DEFLECTION}, {AOM_X, AT_RIGID}, {AOM_Y, AT_RIGID}, {AOM_Z, AT_DEFLECTION_LINE}});
    ASSERT_TRUE(AssignDefaultMeasOrder(t));
    ExpectOrder(t, {{1, L}, {1, P}, {1, W}, {1, H}, {1, V}, {1, R}, // X: horizontal before vertical
                    {2, L}, {2, P}, {2, W}, {2, V}, {2, H}, {2, R}, {0, L}, {3, L},
                    {0, P}, {3, P}, {0, W}, {0, H}, {0, V}, {0, R}, {3, V}});
}

TEST(MeasurementOrder, ColumnWithXYFlexGoesByGroupsOfLines) {
    CCmmCalibrationTemplate t = Plan(8, {{AOM_Z, AT_RIGID},
                                         {AOM_Y, AT_DEFLECTION_1},
                                         {AOM_X, AT_DEFLECTION_2},
                                         {AOM_X, AT_DEFLECTION},
                                         {AOM_Y, AT_DEFLECTION},
                                         {AOM_X, AT_RIGID}}); // in no group
    ASSERT_TRUE(AssignDefaultMeasOrder(t));
    std::vector<std::pair<int, int>> order;
    // Model 8 measures whole axes in the order 3, 2, 4, 1, 0; the rigid X axis at position 5 keeps
    // all zeros.
    for (int a : {3, 2, 4, 1, 0})
        Plain(order, a);
    ExpectOrder(t, order);
}

TEST(MeasurementOrder, NothingIsAssignedWithoutTheFlexLinesOrToAnOrderedTemplate) {
    // Without an axis of type AT_DEFLECTION_LINE, models 2 and 3 get no order at all.
    for (int model : {2, 3}) {
        CCmmCalibrationTemplate t =
            Plan(model, {{AOM_X, AT_RIGID}, {AOM_Y, AT_DEFLECTION}, {AOM_Z, AT_RIGID}});
        EXPECT_FALSE(AssignDefaultMeasOrder(t)) << model;
        ExpectOrder(t, {});
        EXPECT_FALSE(HasMeasOrder(t));
    }
    // The first axis carries an order: the template keeps it, even where other axes have none.
    CCmmCalibrationTemplate t = Plan(0, {{AOM_X, AT_RIGID}, {AOM_Y, AT_RIGID}});
    // Axis 0's yaw holding index 1 is enough for HasMeasOrder, and AssignDefaultMeasOrder then
    // leaves the table as it is, with that single nonzero entry.
    t.GetAxisList()[0].SetMeasIndex(DT_YAW, 1);
    EXPECT_TRUE(HasMeasOrder(t));
    EXPECT_FALSE(AssignDefaultMeasOrder(t));
    ExpectOrder(t, {{0, L}, {0, W}});
}
