/*
 * Checks CStepData, a measured step that holds an axis of measurement, a nominal position, six
 * error components in the machine frame, an environment record and one range flag per data type.
 * The helpers at the top build steps with known errors and environments, and each test then
 * changes a step and reads it back through its getters. The axis decides which component a data
 * type reads and writes, and compound addition and subtraction join only steps whose axes agree or
 * where one has none. Range flags are kept by copies, compound scaling, Empty and division by
 * zero, are 0 in the other binary operators' results and are never written to an archive.
 */
#include "document/StepData.h"
#include "document/DocumentClasses.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"
#include "tests/document/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <vector>

using archive_bytes::Builder;
using archive_bytes::ReadFailure;

namespace {

// Sets only the air temperature and material temperature 0, the two values the tests read back to
// tell one environment from another; in an archive they are the first and fourth of the weather
// record's six doubles.
CWeatherData Weather(double air, double m0) {
    CWeatherData w;
    w.SetAirTemperature(air);
    w.SetMatTemperature(0, m0);
    return w;
}

// A step whose six errors are base, base+1, ... in component order.
CStepData Step(enAxisOfMeasurement axis, double base, const CWeatherData& weather = {}) {
    // The nominal is always X 10, Y 20, Z 30, so GetNominal gives 10, 20 or 30 depending on the
    // axis, and the weather defaults to an empty record.
    return CStepData(axis, 10, 20, 30, base, base + 1, base + 2, base + 3, base + 4, base + 5, weather);
}

// Compares components 0 upward with exact equality, one per listed value; a shorter list would
// check fewer components, so each call here lists all six.
void ExpectErrors(const CStepData& s, const std::vector<double>& errors) {
    int i = 0;
    for (double e : errors) {
        EXPECT_EQ(s.GetError(i), e) << "component " << i;
        ++i;
    }
}

// Rewrites each data type with the value it already reads, so only the range flags change; on a
// step without an axis this still works because SetData then stores the flag alone.
void SetAllFlags(CStepData& s, int flag) {
    for (int t = 0; t < kNoOfDataTypes; ++t)
        s.SetData(t, s.GetData(t), flag);
}

} // namespace

// A default step has no axis, a zero nominal, zero errors, an empty environment and every range
// flag 0.
TEST(StepData, NewStepIsAxisNoneWithZeros) {
    const CStepData s;
    EXPECT_EQ(s.GetAOM(), AOM_NONE);
    EXPECT_EQ(s.GetNominalX() + s.GetNominalY() + s.GetNominalZ(), 0.0);
    ExpectErrors(s, {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(s.GetWeatherData().GetAirTemperature(), 0.0);
    for (int t = 0; t < kNoOfDataTypes; ++t)
        EXPECT_EQ(s.GetRangeFlag(t), 0);
}

// For each axis, type 0 is the translation along that axis, types 1 and 2 the other two
// translations, type 3 the rotation about the axis and types 4 and 5 the other rotations; for
// example on AOM_Y type 1 lands in SC_TX and type 4 in SC_RX.
TEST(StepData, DataTypeByAxisSelectsTheMachineFrameComponent) {
    // (axis, data type) -> component, the one rule SetData and GetData share.
    const struct {
        enAxisOfMeasurement axis;
        int type;
        int component;
    } cases[] = {
        {AOM_X, 0, SC_TX}, {AOM_X, 1, SC_TY}, {AOM_X, 2, SC_TZ}, {AOM_X, 3, SC_RX}, {AOM_X, 4, SC_RY},
        {AOM_X, 5, SC_RZ}, {AOM_Y, 0, SC_TY}, {AOM_Y, 1, SC_TX}, {AOM_Y, 2, SC_TZ}, {AOM_Y, 3, SC_RY},
        {AOM_Y, 4, SC_RX}, {AOM_Y, 5, SC_RZ}, {AOM_Z, 0, SC_TZ}, {AOM_Z, 1, SC_TX}, {AOM_Z, 2, SC_TY},
        {AOM_Z, 3, SC_RZ}, {AOM_Z, 4, SC_RX}, {AOM_Z, 5, SC_RY},
    };
    // Each case starts from a fresh step, so only the one mapped component may differ from 0, and
    // GetData must read back through the same mapping.
    for (const auto& c : cases) {
        CStepData s;
        s.SetAOM(c.axis);
        s.SetData(c.type, 0.002, 1);
        for (int k = 0; k < kNoOfStepComponents; ++k)
            EXPECT_EQ(s.GetError(k), k == c.component ? 0.002 : 0.0)
                << "axis " << c.axis << " type " << c.type << " component " << k;
        EXPECT_EQ(s.GetData(c.type), 0.002);
        EXPECT_EQ(s.GetRangeFlag(c.type), 1);
    }
}

// On a Y step, setting DT_HOR_STRAIGHTNESS overwrites SC_TX (1.0 becomes 0.002), while DT_LINEAR
// still reads SC_TY, which stays 2.0.
TEST(StepData, YAxisHorizontalStraightnessIsTranslationX) {
    CStepData s = Step(AOM_Y, 1.0); // translation X 1.0, translation Y 2.0
    s.SetData(DT_HOR_STRAIGHTNESS, 0.002, 1);
    EXPECT_EQ(s.GetError(SC_TX), 0.002);
    EXPECT_EQ(s.GetData(DT_HOR_STRAIGHTNESS), 0.002);
    EXPECT_EQ(s.GetData(DT_LINEAR), 2.0);
}

// Without an axis there is no component to write to, so the value is dropped and reads back as 0,
// while the flag is kept.
TEST(StepData, AxisNoneStoresOnlyTheRangeFlag) {
    CStepData s;
    s.SetData(DT_PITCH, 0.5, 7);
    EXPECT_EQ(s.GetRangeFlag(DT_PITCH), 7);
    ExpectErrors(s, {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(s.GetData(DT_PITCH), 0.0);

    CStepData x = Step(AOM_X, 1.0);
    // Types outside 0 to 5 store nothing, not even the flag, and read as 0; the errors 1 to 6 stay
    // as built.
    for (int bad : {-1, 6}) {
        x.SetData(bad, 99.0, 1);
        EXPECT_EQ(x.GetData(bad), 0.0) << bad;
        EXPECT_EQ(x.GetRangeFlag(bad), 0) << bad;
    }
    ExpectErrors(x, {1, 2, 3, 4, 5, 6});
}

// An axis value outside X, Y and Z, such as 7, gives a nominal of 0, just as AOM_NONE does.
TEST(StepData, NominalAlongTheStepsOwnAxis) {
    const struct {
        enAxisOfMeasurement axis;
        double nominal;
    } cases[] = {{AOM_X, 10}, {AOM_Y, 20}, {AOM_Z, 30}, {AOM_NONE, 0}, {enAxisOfMeasurement(7), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Step(c.axis, 0).GetNominal(), c.nominal) << c.axis;
}

// Every flag is 1 except roll's, so a mask is valid only when it selects at least one type and
// none of the selected types has flag 0; a bit that selects no type adds nothing, as 1 | 16 and 8
// | 16 show.
TEST(StepData, IsRangeValidNeedsEverySelectedTypeInRange) {
    CStepData s;
    s.SetAOM(AOM_X);
    SetAllFlags(s, 1);
    s.SetData(DT_ROLL, 0.0, 0); // roll out of range
    const struct {
        unsigned mask;
        bool valid;
    } cases[] = {
        {0, false},   // no type selected
        {16, false},  // bit 16 is no data type of a step
        {1, true},    // linear alone
        {127, false}, // all six, roll among them
        {103, true},  // all but roll
        {6, true},    // the two straightnesses
        {8, false},   // roll alone
        {8 | 16, false}, {1 | 16, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.IsRangeValid(c.mask), c.valid) << c.mask;

    // Clearing linear's flag makes the mask of linear alone invalid, so a flag of 0 marks a value
    // as out of range.
    s.SetData(DT_LINEAR, 0.0, 0);
    EXPECT_FALSE(s.IsRangeValid(1));
}

// a and b differ in weather and in range flags yet compare equal; each of the three steps below
// differs from a in exactly one of axis, nominal and a single error.
TEST(StepData, EqualityComparesAxisNominalAndErrorsOnly) {
    CStepData a = Step(AOM_X, 1.0, Weather(20, 19));
    CStepData b = Step(AOM_X, 1.0, Weather(25, 0));
    SetAllFlags(b, 1);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);

    CStepData otherAxis = Step(AOM_Y, 1.0);
    CStepData otherNominal = a;
    otherNominal.SetNominal(10, 20, 30.5);
    CStepData otherError = a;
    otherError.SetError(SC_RZ, 6.25);
    for (const CStepData* d : {&otherAxis, &otherNominal, &otherError}) {
        EXPECT_FALSE(a == *d);
        EXPECT_TRUE(a != *d);
    }
}

// none += X takes axis X and its errors 1 to 6; X += Y then leaves X unchanged because the axes
// differ.
TEST(StepData, AddAssignTakesTheAxisOfAStepWithoutOne) {
    CStepData none;
    none += Step(AOM_X, 1.0);
    EXPECT_EQ(none.GetAOM(), AOM_X);
    ExpectErrors(none, {1, 2, 3, 4, 5, 6});

    CStepData x = Step(AOM_X, 1.0);
    x += Step(AOM_Y, 10.0);
    EXPECT_EQ(x.GetAOM(), AOM_X);
    ExpectErrors(x, {1, 2, 3, 4, 5, 6});

    // With matching axes the errors add componentwise, 1+10=11, 2+11=13 up to 6+15=21; subtracting
    // a base-1 step gives 10 to 15, and subtracting a Z step changes nothing.
    x += Step(AOM_X, 10.0);
    ExpectErrors(x, {11, 13, 15, 17, 19, 21});
    x -= Step(AOM_X, 1.0);
    ExpectErrors(x, {10, 11, 12, 13, 14, 15});
    x -= Step(AOM_Z, 1.0);
    ExpectErrors(x, {10, 11, 12, 13, 14, 15});

    // Subtracting from a step without an axis takes the right operand's axis and its negated
    // errors, -1 to -6.
    CStepData fromNone;
    fromNone -= Step(AOM_Z, 1.0);
    EXPECT_EQ(fromNone.GetAOM(), AOM_Z);
    ExpectErrors(fromNone, {-1, -2, -3, -4, -5, -6});
}

// The errors 2 to 7 halve to 1 to 3.5, and dividing by 0.25 quadruples them to 4 to 14; dividing
// by 0 leaves them as they were. Nominal, weather and flags survive all three operations.
TEST(StepData, ScalingAssignmentsTouchOnlyTheErrors) {
    CStepData s = Step(AOM_Z, 2.0, Weather(20, 19));
    SetAllFlags(s, 1);
    s *= 0.5;
    ExpectErrors(s, {1, 1.5, 2, 2.5, 3, 3.5});
    s /= 0.25;
    ExpectErrors(s, {4, 6, 8, 10, 12, 14});
    s /= 0.0;
    ExpectErrors(s, {4, 6, 8, 10, 12, 14});
    EXPECT_EQ(s.GetNominalZ(), 30.0);
    EXPECT_EQ(s.GetWeatherData().GetAirTemperature(), 20.0);
    EXPECT_EQ(s.GetRangeFlag(DT_YAW), 1);
}

// left has axis X and errors 1 to 6, and right has axis Y with every error 2; unlike +=, binary +
// and - join them although the axes differ, and the result keeps left's axis. Times a step
// multiplies componentwise, so 1*2 to 6*2 gives 2 to 12, the same as times 2.0.
TEST(StepData, BinaryOperatorsMakeNewStepsFromTheLeftOperand) {
    CStepData left = Step(AOM_X, 1.0, Weather(20, 19));
    SetAllFlags(left, 1);
    CStepData right = CStepData(AOM_Y, 1, 2, 3, 2, 2, 2, 2, 2, 2, Weather(30, 0));

    const struct {
        const char* what;
        CStepData result;
        enAxisOfMeasurement axis;
        std::vector<double> errors;
    } cases[] = {
        {"plus", left + right, AOM_X, {3, 4, 5, 6, 7, 8}}, // no test of equal axes
        {"minus", left - right, AOM_X, {-1, 0, 1, 2, 3, 4}},
        {"negate", -left, AOM_X, {-1, -2, -3, -4, -5, -6}},
        {"times factor", left * 2.0, AOM_X, {2, 4, 6, 8, 10, 12}},
        {"times step", left * right, AOM_X, {2, 4, 6, 8, 10, 12}},
        {"divided", left / 2.0, AOM_X, {0.5, 1, 1.5, 2, 2.5, 3}},
        {"none plus", CStepData() + right, AOM_Y, {2, 2, 2, 2, 2, 2}},
        {"none minus", CStepData() - right, AOM_Y, {-2, -2, -2, -2, -2, -2}},
    };
    // Every result starts with range flags 0, even though all of left's flags are 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result.GetAOM(), c.axis);
        ExpectErrors(c.result, c.errors);
        for (int t = 0; t < kNoOfDataTypes; ++t)
            EXPECT_EQ(c.result.GetRangeFlag(t), 0);
    }
    // Nominal and environment come from the left operand.
    const CStepData sum = left + right;
    EXPECT_EQ(sum.GetNominalX(), 10.0);
    EXPECT_EQ(sum.GetWeatherData().GetAirTemperature(), 20.0);
    // With no axis on the left, the sum takes right's axis (the none plus case) but keeps the
    // left's zero nominal.
    EXPECT_EQ((CStepData() + right).GetNominalX(), 0.0);
    // The operands are left alone.
    ExpectErrors(left, {1, 2, 3, 4, 5, 6});
}

// Division by 0 returns the left operand whole; among the binary results it is the only one that
// keeps the range flags.
TEST(StepData, DivisionByZeroReturnsAnUnchangedCopy) {
    CStepData s = Step(AOM_Y, 1.0, Weather(21, 20));
    SetAllFlags(s, 1);
    const CStepData q = s / 0.0;
    EXPECT_TRUE(q == s);
    EXPECT_EQ(q.GetWeatherData().GetAirTemperature(), 21.0);
    for (int t = 0; t < kNoOfDataTypes; ++t)
        EXPECT_EQ(q.GetRangeFlag(t), 1);
}

// Empty resets axis, nominal and errors to a default step's, as judged by operator== (which
// ignores weather and flags), while the environment and range flags stay as they were.
TEST(StepData, EmptyKeepsEnvironmentAndRangeFlags) {
    CStepData s = Step(AOM_Z, 1.0, Weather(22, 21));
    SetAllFlags(s, 1);
    s.Empty();
    EXPECT_TRUE(s == CStepData());
    EXPECT_EQ(s.GetWeatherData().GetAirTemperature(), 22.0);
    EXPECT_EQ(s.GetRangeFlag(DT_LINEAR), 1);
}

// Both the copy constructor and copy assignment carry the range flag of DT_YAW.
TEST(StepData, CopiesKeepRangeFlags) {
    CStepData s = Step(AOM_X, 1.0);
    s.SetData(DT_YAW, 0.25, 1);
    const CStepData copy(s);
    CStepData assigned;
    assigned = s;
    EXPECT_EQ(copy.GetRangeFlag(DT_YAW), 1);
    EXPECT_EQ(assigned.GetRangeFlag(DT_YAW), 1);
    EXPECT_TRUE(assigned == s);
}

// Writing two steps records each class once: the second step refers back to CStepData and
// CWeatherData by index. Each step is written as its axis as a 32-bit integer (Y is 1, X is 0),
// then nine doubles (nominal and then errors), then its weather object.
TEST(StepData, StepsInAnArchiveShareTheirClassTags) {
    CStepData first = Step(AOM_Y, 0.5, Weather(20.25, 19.5));
    SetAllFlags(first, 1);
    const CStepData second = Step(AOM_X, -1.0, Weather(20.5, 0.0));
    fw::ArchiveWriter ar;
    ar.WriteObject(&first);
    ar.WriteObject(&second);

    // Class CStepData is index 1, the first step 2, class CWeatherData 3, its object 4.
    const Builder expected = Builder()
                                 .NewClass("CStepData", 2)
                                 .I32(1)
                                 .F64s({10, 20, 30, 0.5, 1.5, 2.5, 3.5, 4.5, 5.5})
                                 .NewClass("CWeatherData", 1)
                                 .F64s({20.25, 0, 0, 19.5, 0, 0})
                                 .ClassRef(1)
                                 .I32(0)
                                 .F64s({10, 20, 30, -1, 0, 1, 2, 3, 4})
                                 .ClassRef(3)
                                 .F64s({20.5, 0, 0, 0, 0, 0});
    // The expected bytes hold no range flags, so the steps read back have all flags 0, and reading
    // them must use up the bytes to the end.
    EXPECT_EQ(ar.Bytes(), expected.bytes());

    fw::ArchiveReader in(ar.Bytes(), DocumentClasses());
    auto a = in.ReadObjectAs<CStepData>();
    auto b = in.ReadObjectAs<CStepData>();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(*a == first);
    EXPECT_TRUE(*b == second);
    EXPECT_EQ(a->GetWeatherData().GetMatTemperature(0), 19.5);
    EXPECT_EQ(b->GetWeatherData().GetAirTemperature(), 20.5);
    for (int t = 0; t < kNoOfDataTypes; ++t)
        EXPECT_EQ(a->GetRangeFlag(t), 0); // never stored
    EXPECT_TRUE(in.AtEnd());
}

// With schema 2 the reader takes an axis (2 reads as AOM_Z), nine doubles and a weather object,
// which here is null. The nominal Z 7 and the third error 0.125 (Z's linear component) are read
// in, while the earlier environment and range flag stay.
TEST(StepData, ReadingKeepsTheEnvironmentWhenTheStoredOneIsNull) {
    const Builder bytes = Builder().I32(2).F64s({0, 0, 7, 0, 0, 0.125, 0, 0, 0}).Null();
    CStepData s;
    s.SetWeatherData(Weather(18, 17));
    s.SetData(DT_LINEAR, 0, 1);
    fw::ArchiveReader in(bytes.bytes(), DocumentClasses());
    s.Read(in, 2);
    EXPECT_EQ(s.GetAOM(), AOM_Z);
    EXPECT_EQ(s.GetNominal(), 7.0);
    EXPECT_EQ(s.GetData(DT_LINEAR), 0.125);
    EXPECT_EQ(s.GetWeatherData().GetAirTemperature(), 18.0);
    EXPECT_EQ(s.GetRangeFlag(DT_LINEAR), 1); // as before the load
}

// Under fw::kUntaggedSchema the environment follows as six plain doubles with no class tag or null
// marker, and the step reads to the end of the bytes.
TEST(StepData, UntaggedStepHoldsItsEnvironmentInline) {
    const Builder bytes = Builder().I32(0).F64s({1, 2, 3, 4, 5, 6, 7, 8, 9}).F64s({20, 50, 1000, 19, 0, 21});
    CStepData s;
    fw::ArchiveReader in(bytes.bytes(), DocumentClasses());
    s.Read(in, fw::kUntaggedSchema);
    EXPECT_TRUE(s == CStepData(AOM_X, 1, 2, 3, 4, 5, 6, 7, 8, 9, {}));
    EXPECT_EQ(s.GetWeatherData().GetAirPressure(), 1000.0);
    EXPECT_EQ(s.GetWeatherData().GetAvgMatTemperature(), 20.0);
    EXPECT_TRUE(in.AtEnd());
}

// Only schema 2 is accepted for a tagged CStepData; 0, 1 and 3 each make ReadObject fail with
// BadSchema.
TEST(StepData, TaggedStepOfAnotherSchemaIsABadSchema) {
    for (uint16_t schema : {0, 1, 3}) {
        const Builder bytes =
            Builder().NewClass("CStepData", schema).I32(0).Zeros(9).NewClass("CWeatherData", 1).Zeros(6);
        EXPECT_EQ(ReadFailure([&] {
                      fw::ArchiveReader in(bytes.bytes(), DocumentClasses());
                      in.ReadObject();
                  }),
                  fw::ArchiveException::BadSchema)
            << schema;
    }
}
