/*
 * Checks how CErrorMap hands out its results, using a subclass whose computation fills every slot
 * with numbered values so that each read can be traced to its slot and position. The tests cover
 * the initial state, the block of the D array each data type reads for several machine types,
 * reads that find nothing and leave the output untouched, recomputation only after an input marks
 * the map modified, the prompt shown for a failed computation, start positions and increments per
 * slot, and the copy of the standard deflections.
 */
#include "errormap/ErrorMap.h"
#include "errormap/ErrorMapVertFlexNo.h"
#include "framework/core/MessageBoxStyle.h"
#include "tests/errormap/ErrorMapFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace errormap_test;

namespace {

// A model whose computation writes element j of every array as 1000 * slot + j.
class NumberedMap : public CErrorMap {
public:
    // Tests set these before the first read. ComputeErrorMap copies machineType into the map and
    // passes increments and dBlocks to InitResults, so each case picks the length of every block
    // and the size of the D array.
    int machineType = 129;
    int increments = 3;
    int dBlocks = 5;
    // With zero the computation fails with its message. The calls counter grows on every
    // computation, so a test can tell whether a read recomputed.
    int succeed = 1;
    int calls = 0;

    // Each read of a map that is not calculated, or is modified, goes through here; the result
    // layout depends only on the fields above.
    int ComputeErrorMap(std::string& message) override {
        ++calls;
        if (!succeed) {
            message = "the model failed";
            return 0;
        }
        // The machine type is stored before the results are built, since the D block lookup
        // checked in BlocksOfTheDArrayFollowTheMachineType is read against it.
        m_machineType = machineType;
        InitResults(increments, {AXIS_X, AXIS_Y, AXIS_Z}, dBlocks);
        for (int slot = 0; slot < kNoOfSlots; ++slot) {
            std::vector<double>& values = Result(static_cast<enAxis>(slot));
            for (size_t j = 0; j < values.size(); ++j) {
                // Worked number: element 4 of slot 2 becomes 2004, so a block read from a wrong
                // slot or offset shows at once.
                values[j] = 1000.0 * slot + static_cast<double>(j);
            }
        }
        // Clearing the modified flag and setting calculated lets later reads reuse these results,
        // which AReadRecomputesOnlyAModifiedMap counts through calls.
        m_modified = 0;
        m_calculated = 1;
        return 1;
    }
};

// Gives n consecutive values from first, e.g. Block(3, 3) is {3, 4, 5}: the content NumberedMap
// writes into one block.
std::vector<double> Block(double first, int n) {
    std::vector<double> values;
    for (int i = 0; i < n; ++i) {
        values.push_back(first + i);
    }
    return values;
}

} // namespace

TEST(ErrorMapRead, ANewMapHoldsTheInitialValues) {
    CErrorMap base;
    CErrorMapVertFlexNo bridge;
    EXPECT_EQ(base.GetMachineType(), 0);
    EXPECT_EQ(bridge.GetMachineType(), 129);
    for (const CErrorMap* map :
         {static_cast<const CErrorMap*>(&base), static_cast<const CErrorMap*>(&bridge)}) {
        EXPECT_EQ(map->IsCalculated(), 0);
        EXPECT_EQ(map->IsStdDeflectionUsed(), 1);
        EXPECT_EQ(map->GetNoOfIncrementsLinear(), 0);
        EXPECT_EQ(map->GetNoOfIncrementsRotary(), 0);
        EXPECT_EQ(map->GetSerialNo(), "");
    }
    // The base class has no model: it succeeds without results.
    std::string message;
    EXPECT_EQ(base.ComputeErrorMap(message), 1);
    std::vector<double> out = {7.0};
    // With no results the whole-array read still succeeds and empties the output, but a block read
    // of the same axis fails because there is no block to find.
    EXPECT_EQ(base.GetErrorMap(AXIS_X, out), 1);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(base.GetErrorMap(AXIS_X, DT_LINEAR, out), 0);
}

TEST(ErrorMapRead, BlocksOfTheDArrayFollowTheMachineType) {
    constexpr int none = -1;
    struct Case {
        int machineType;
        int dBlocks;
        int blockOf[kNoOfDataTypes]; // linear, hor., ver., roll, pitch, yaw
    } cases[] = {
        {129, 5, {1, 0, 2, 4, 3, none}},
        {130, 5, {2, 0, 1, none, 3, 4}},
        {144, 5, {2, 0, 1, none, 3, 4}},
        {272, 0, {none, none, none, none, none, none}}, // the D array is empty
        {0, 0, {none, none, none, none, none, none}},
    };
    // Each case maps a data type to the index of its three-value block in the D array, or to none,
    // where the read must fail and leave the seeded -1 in place.
    for (const Case& c : cases) {
        NumberedMap map;
        map.machineType = c.machineType;
        map.dBlocks = c.dBlocks;
        for (int k = 0; k < kNoOfDataTypes; ++k) {
            std::vector<double> out = {-1.0};
            const int found = map.GetErrorMap(AXIS_D, k, out);
            if (c.blockOf[k] == none) {
                EXPECT_EQ(found, 0) << c.machineType << " type " << k;
                EXPECT_EQ(out, std::vector<double>{-1.0});
            } else {
                ASSERT_EQ(found, 1) << c.machineType << " type " << k;
                // Three increments make every block three values long, so block b starts at
                // element 3 * b of the D slot; for type 129 roll, block 4, that is element 12.
                EXPECT_EQ(out, Block(1000.0 * static_cast<int>(AXIS_D) + 3 * c.blockOf[k], 3))
                    << c.machineType << " type " << k;
            }
        }
    }
}

// In X, Y and Z the data types take one block each, in order, so type k starts at element 3 * k
// and the six blocks make 18 values.
TEST(ErrorMapRead, BlocksOfTheAxisArraysAndTheReadsThatFindNone) {
    NumberedMap map;
    std::vector<double> out;
    for (enAxis axis : {AXIS_X, AXIS_Y, AXIS_Z}) {
        for (int k = 0; k < kNoOfDataTypes; ++k) {
            ASSERT_EQ(map.GetErrorMap(axis, k, out), 1);
            EXPECT_EQ(out, Block(1000.0 * static_cast<int>(axis) + 3 * k, 3));
        }
        ASSERT_EQ(map.GetErrorMap(axis, out), 1);
        EXPECT_EQ(out, Block(1000.0 * static_cast<int>(axis), 18));
    }
    // Seeded so the final check proves that none of the failing reads below wrote to the output.
    out = {5.0};
    EXPECT_EQ(map.GetErrorMap(AXIS_W, DT_LINEAR, out), 0);  // no rotary increments
    EXPECT_EQ(map.GetErrorMap(AXIS_X1, DT_LINEAR, out), 0); // an empty array
    // Type indexes past either end of the valid range find no block.
    EXPECT_EQ(map.GetErrorMap(AXIS_X, 6, out), 0);
    EXPECT_EQ(map.GetErrorMap(AXIS_X, -1, out), 0);
    // An enAxis value beyond the slots, and AXIS_NONE, fail for both block and whole-array reads.
    EXPECT_EQ(map.GetErrorMap(static_cast<enAxis>(9), DT_LINEAR, out), 0);
    EXPECT_EQ(map.GetErrorMap(static_cast<enAxis>(9), out), 0);
    EXPECT_EQ(map.GetErrorMap(AXIS_NONE, out), 0);
    EXPECT_EQ(out, std::vector<double>{5.0});
}

TEST(ErrorMapRead, AReadRecomputesOnlyAModifiedMap) {
    NumberedMap map;
    std::vector<double> out;
    map.GetErrorMap(AXIS_X, out);
    map.GetErrorMap(AXIS_Y, DT_ROLL, out);
    EXPECT_EQ(map.calls, 1);

    // Every input but the serial number and the deflection flag marks the map modified.
    map.SetSerialNo("SN1");
    map.UseStdDeflections(0);
    map.GetErrorMap(AXIS_X, out);
    EXPECT_EQ(map.calls, 1);
    EXPECT_EQ(map.GetSerialNo(), "SN1");
    EXPECT_EQ(map.IsStdDeflectionUsed(), 0);

    // Each input below, even a default-constructed record or a flag set by hand, forces one more
    // computation at the next read.
    int expected = 1;
    const std::function<void()> inputs[] = {
        [&] { map.SetAxisDataX(CAxisData()); },
        [&] { map.SetAxisDataY(CAxisData()); },
        [&] { map.SetAxisDataZ(CAxisData()); },
        [&] { map.SetAxisDataD(CAxisData()); },
        [&] { map.SetAxisDataW(CAxisData()); },
        [&] { map.SetAxisDataX1(CAxisData()); },
        [&] { map.SetAxisDataX2(CAxisData()); },
        [&] { map.SetAxisDataY1(CAxisData()); },
        [&] { map.SetAxisDataY2(CAxisData()); },
        [&] { map.SetOpticalOffsetData(COpticalOffsetData()); },
        [&] { map.SetFixtureCorrection(CFixCorrData()); },
        [&] { map.SetStdDeflection(CStdDeflection()); },
        [&] { map.SetModifiedFlag(1); },
    };
    for (const auto& input : inputs) {
        input();
        map.GetErrorMap(AXIS_X, DT_LINEAR, out);
        EXPECT_EQ(map.calls, ++expected);
    }
}

// A failed computation never sets the map calculated, so both reads compute again, and each shows
// the message with the hand icon through the prompt PromptScope captures.
TEST(ErrorMapRead, AFailedRecomputationShowsItsMessageAndLeavesTheOutputAlone) {
    PromptScope scope;
    NumberedMap map;
    map.succeed = 0;
    std::vector<double> out = {1.0, 2.0};
    EXPECT_EQ(map.GetErrorMap(AXIS_X, out), 0);
    EXPECT_EQ(map.GetErrorMap(AXIS_X, DT_LINEAR, out), 0);
    EXPECT_EQ(out, (std::vector<double>{1.0, 2.0}));
    const auto calls = scope.prompt.Calls();
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.text, "the model failed");
        EXPECT_EQ(call.style & fw::MB_ICONMASK, fw::MB_ICONHAND);
    }
    EXPECT_EQ(map.calls, 2);
}

TEST(ErrorMapRead, StartPositionsAndIncrementsOfTheSlots) {
    CErrorMap map;
    // Gives the pitch line a sentinel start so a start taken from the wrong data type would show;
    // an increment of zero is left unset.
    auto axisAt = [](const CCmmPos& start, double increment) {
        CAxisData axis;
        axis.SetStartPos(DT_LINEAR, start);
        axis.SetStartPos(DT_PITCH, CCmmPos(-1, -1, -1, -1));
        if (increment != 0.0) {
            axis.SetNominalIncrement(increment);
        }
        return axis;
    };
    map.SetAxisDataX(axisAt(CCmmPos(1, 2, 3, 4), 25.0));
    map.SetAxisDataY(axisAt(CCmmPos(5, 6, 7, 8), -50.0));
    map.SetAxisDataZ(axisAt(CCmmPos(9, 10, 11, 12), 20.0));
    map.SetAxisDataW(axisAt(CCmmPos(13, 14, 15, 16), 0.0));
    map.SetAxisDataD(axisAt(CCmmPos(17, 18, 19, 20), 30.0));
    map.SetAxisDataX1(axisAt(CCmmPos(21, 22, 23, 24), 10.0));
    map.SetAxisDataX2(axisAt(CCmmPos(25, 26, 27, 28), -10.0));
    map.SetAxisDataY1(axisAt(CCmmPos(29, 30, 31, 32), 15.0));
    map.SetAxisDataY2(axisAt(CCmmPos(33, 34, 35, 36), 5.0));

    // own is the start along the axis's own coordinate, byCoordinate the start read along X, Y and
    // Z. Z and W repeat their own value for every coordinate, and this base map gives D
    // kNoPosition and increment 0.
    struct Case {
        enAxis axis;
        double own;
        double byCoordinate[3];
        double increment;
    } cases[] = {
        {AXIS_X, 1, {1, 2, 3}, 25.0},
        {AXIS_Y, 6, {5, 6, 7}, -50.0},
        {AXIS_Z, 11, {11, 11, 11}, 20.0},
        {AXIS_W, 16, {16, 16, 16}, 0.0}, // no direction sense
        {AXIS_D,
         CErrorMap::kNoPosition,
         {CErrorMap::kNoPosition, CErrorMap::kNoPosition, CErrorMap::kNoPosition},
         0.0},
        {AXIS_X1, 21, {21, 22, 23}, 10.0},
        {AXIS_X2, 25, {25, 26, 27}, -10.0},
        {AXIS_Y1, 30, {29, 30, 31}, 15.0},
        {AXIS_Y2, 34, {33, 34, 35}, 5.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.GetStartPosition(c.axis), c.own) << c.axis;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(map.GetStartPosition(c.axis, static_cast<enAxisOfMeasurement>(k)), c.byCoordinate[k])
                << c.axis << " coordinate " << k;
        }
        EXPECT_EQ(map.GetIncrement(c.axis), c.increment) << c.axis;
    }
    EXPECT_EQ(map.GetStartPosition(AXIS_NONE), CErrorMap::kNoPosition);
    EXPECT_EQ(map.GetIncrement(AXIS_NONE), 0.0);
}

// SetStdDeflection replaces the whole record rather than merging, as parameter (0, 1) reading zero
// after the second record shows.
TEST(ErrorMapRead, TheStandardDeflectionsAreAnExactCopy) {
    CErrorMap map;
    CStdDeflection first;
    first.SetParameter(0, 1, 2.5);
    first.SetParameter(3, 2, 1e-9);
    map.SetStdDeflection(first);
    EXPECT_EQ(map.GetStdDeflection(), first);

    // A record without linear coefficients replaces the earlier ones, too.
    CStdDeflection second;
    second.SetParameter(4, 1, 7.0);
    map.SetStdDeflection(second);
    EXPECT_EQ(map.GetStdDeflection(), second);
    EXPECT_EQ(map.GetStdDeflection().GetParameter(0, 1), 0.0);
}
