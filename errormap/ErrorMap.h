#pragma once

#include "document/AxisData.h"
#include "document/AxisSlot.h"
#include "document/FixCorrData.h"
#include "document/OpticalOffsetData.h"
#include "document/StdDeflection.h"
#include "document/StepData.h"
#include "errormap/MathCMM.h"

#include <initializer_list>
#include <string>
#include <vector>

// The volumetric error map of one calibration: copies of the measured axes, the optical offsets,
// the fixture correction, the standard deflections and the CMM serial number, and after a
// computation one result array per axis slot made of blocks of N values (N map points along the
// axis). One derived class per machine build computes the map; this class holds what they share:
// the storage, the result reads, and the numerical steps of the computation.
class CErrorMap : public CMathCMM {
public:
    // An averaged run: one step per map point, in position order.
    using Run = std::vector<CStepData>;

    static constexpr int kNoOfSlots = 9;
    // The fewest steps a run of a line must take (its n, each direction measuring steps 0..n) for the
    // map: the five-point smoothing of every line needs n + 1 = 6 points.
    static constexpr int kMinStepsPerAxis = 5;
    // The start position reported for an axis that has none (the deflection line, an unknown slot).
    static constexpr double kNoPosition = -100000.0;

    CErrorMap() = default;
    CErrorMap(const CErrorMap&) = default;
    CErrorMap& operator=(const CErrorMap&) = default;
    ~CErrorMap() override = default;

    // Inputs. Each stores a copy and marks the map modified, except the serial number and the
    // use-standard-deflections flag.
    void SetAxisDataX(CAxisData axis) { SetSlot(AXIS_X, std::move(axis)); }
    void SetAxisDataY(CAxisData axis) { SetSlot(AXIS_Y, std::move(axis)); }
    void SetAxisDataZ(CAxisData axis) { SetSlot(AXIS_Z, std::move(axis)); }
    void SetAxisDataW(CAxisData axis) { SetSlot(AXIS_W, std::move(axis)); }
    void SetAxisDataD(CAxisData axis) { SetSlot(AXIS_D, std::move(axis)); }
    void SetAxisDataX1(CAxisData axis) { SetSlot(AXIS_X1, std::move(axis)); }
    void SetAxisDataX2(CAxisData axis) { SetSlot(AXIS_X2, std::move(axis)); }
    void SetAxisDataY1(CAxisData axis) { SetSlot(AXIS_Y1, std::move(axis)); }
    void SetAxisDataY2(CAxisData axis) { SetSlot(AXIS_Y2, std::move(axis)); }
    void SetOpticalOffsetData(const COpticalOffsetData& offsets);
    void SetFixtureCorrection(const CFixCorrData& correction);
    void SetStdDeflection(const CStdDeflection& deflection);
    void SetSerialNo(const std::string& serialNo) { m_serialNo = serialNo; }
    void UseStdDeflections(int flag) { m_useStdDeflections = flag; }
    void SetModifiedFlag(int flag) { m_modified = flag; }

    // Start coordinate c (0 x, 1 y, 2 z) of the slot's linear run; Z and W give their own
    // coordinate whatever c is, the deflection line kNoPosition.
    virtual double GetStartPosition(enAxis axis, enAxisOfMeasurement c) const;
    // Start coordinate of the slot along its own direction; kNoPosition for D and unknown slots.
    virtual double GetStartPosition(enAxis axis) const;
    // The slot's increment, negative for a negative direction sense; 0.0 for D or an unset sense.
    virtual double GetIncrement(enAxis axis) const;
    // Computes the map from the slots; 1 on success, 0 with a text for the operator in message.
    // The base class has no model and succeeds at once.
    virtual int ComputeErrorMap(std::string& message);

    int GetMachineType() const { return m_machineType; }
    int IsCalculated() const { return m_calculated; }
    int IsStdDeflectionUsed() const { return m_useStdDeflections; }
    CStdDeflection GetStdDeflection() const { return m_stdDeflection; }
    std::string GetSerialNo() const { return m_serialNo; }
    int GetNoOfIncrementsLinear() const { return m_noOfIncrementsLinear; }
    int GetNoOfIncrementsRotary() const { return m_noOfIncrementsRotary; }

    // A modified map is recomputed first; when that fails its message is shown (stop icon) and the
    // result is 0 with out untouched. The whole array of a slot:
    int GetErrorMap(enAxis axis, std::vector<double>& out);
    // One block (one data type, N values) of a slot's array; 0 when the map holds no such block.
    int GetErrorMap(enAxis axis, int type, std::vector<double>& out);

    // Clamped linear interpolation between (x1, y1) and (x2, y2), callers passing x1 < x2.
    static double Interpolate(double x, double x1, double x2, double y1, double y2);
    // Data type `type` of an averaged run at a machine position along coordinate c (0 x, 1 y, 2 z),
    // with the run's increment and direction sense; 0.0 outside the run.
    static double Interpolate(const Run& run, double position, double increment, enAxisDirectionSense ads,
                              int type, int coordinate);
    // The largest of three counts, raised to a multiple of ten when toTen is set.
    static int MaxIndex(int a, int b, int c, int toTen);
    // Completes an axis before averaging: a never measured axis gets a run of zeros at its nominal
    // positions, a data type no run is used for gets zeros in run 0. 0 with the "incomplete"
    // message when the slot holds no axis that could be completed.
    static int ValidateErrorMap(CAxisData& axis, std::string& message);
    // Averages every run the axis uses in the error map into one run (outward and return alike).
    // On a failure out holds the average of the runs summed before it (empty when none was), which
    // a model that asks the operator goes on with; a data type without a used run fails but stays
    // 0.0 without keeping the other types from their means.
    static int Average(Run& out, const CAxisData& axis, std::string& message);
    // Five-point smoothing of one data type with the weights W0, W1, W2 (used by the measured-data
    // graph too); 0 for a run of fewer than kMinStepsPerAxis + 1 points, which then stays as it is.
    static int Smooth(int type, Run& run, double w0, double w1, double w2);
    // The errors of an averaged run at machine coordinate 0 of its axis, interpolated between the
    // two points around 0 or extrapolated from the end nearer to it.
    static int GetOffsetAtOrg(const Run& run, std::string& message, CStepData& offset);
    // Subtracts the offset at the machine origin from every point.
    static int RemoveOffsetAtOrg(Run& run, std::string& message);

    // The name of a slot in messages ("X-axis", "X-axis (defl 1)"); "" for a value outside.
    static const char* SlotLabel(int slot);

    // Texts shared by the models.
    static const char* const kIncompleteMessage;
    static const char* const kInsufficientMessage;
    // The smoothing failure of a deflection line.
    static const char* const kDeflectionLineShortMessage;
    // The question after a failure that the column models let the operator go on from.
    static const char* const kContinueQuestion;

protected:
    // One measured line while a map is computed: the validated copy of its slot and its run.
    struct Line {
        Line() = default;
        // label names the axis in the smoothing failure ("X-axis").
        Line(int coordinate, const std::string& label);

        CAxisData axis;
        Run run;
        int coordinate = 0;       // own coordinate: 0 x, 1 y, 2 z
        int measured = 0;         // n: averaged (measured) points
        int extended = 0;         // m: points up to the end of travel
        std::string shortRunText; // the failure text when the run is too short to smooth
    };

    // The number of points of a step count check and the name a failure lists.
    struct StepCount {
        int count;
        const char* name;
    };

    const CAxisData& Slot(enAxis axis) const { return m_axes[axis]; }
    CAxisData& Slot(enAxis axis) { return m_axes[axis]; }
    std::vector<double>& Result(enAxis axis) { return m_results[axis]; }
    // The optical offset O(r, a, d): data type r of the measurement, axis a, direction d.
    double Offset(int r, int a, int d) const { return m_opticalOffsets.GetOffsetData(12 * r + 3 * a + d); }

    // --- Steps shared by the models, in the order of a computation ---

    // Copies the X, Y and Z slots into the lines, validates them, lets a slot whose linear start is
    // 0.0 report the start of its completed copy, clears the calculated flag and sets the machine
    // type.
    int PrepareAxes(int machineType, Line& x, Line& y, Line& z, std::string& message);
    // Lets a slot whose own linear start coordinate is 0.0 take that of its completed copy.
    void AdoptStartPosition(enAxis slot, const CAxisData& completed);
    // Fails when any count is below 5: the insufficient-data message followed by "\n\t-> " and the
    // last failing name, or all failing names one after the other when listAll is set.
    static int CheckStepCounts(std::initializer_list<StepCount> counts, bool listAll, std::string& message);
    // The outward point count of run 0, which the step count check looks at.
    static int CountOfRun0(const Line& line) { return line.axis.GetCount(0, RUN_OUTWARD); }
    // Averages the lines in order; the first failure gives its message. With a question, each
    // failure asks the operator instead (AskToContinue) and only No ends with 0.
    static int AverageLines(std::initializer_list<Line*> lines, std::string& message,
                            const char* question = nullptr);
    // n from the averaged run and m = n + the points that reach the end of travel (hysteresis
    // increment plus stop offset over the increment, rounded up); fails with the "incomplete"
    // message for an axis without a usable increment.
    static int CountPoints(Line& line, std::string& message);
    // Sets N, empties every result array, sizes the slots named to six blocks and D to dBlocks.
    void InitResults(int noOfIncrements, std::initializer_list<enAxis> sixBlockSlots, int dBlocks);
    // Smooths each data type of every line in turn with the weights of its axis.
    static int SmoothLines(std::initializer_list<Line*> lines, std::string& message);
    // The runs of a bridge or arm model from its validated X, Y and Z lines: the step count check
    // (naming the last short axis), averaging, the point counts, N with the arrays of X, Y, Z and
    // five D blocks, and smoothing. A measured deflection line (null when there is none) is
    // averaged and smoothed after Z.
    int PrepareRuns(Line& x, Line& y, Line& z, Line* deflection, std::string& message);
    // The part of PrepareRuns after averaging: the point counts, N with the arrays, and smoothing.
    int CountAndSmooth(Line& x, Line& y, Line& z, Line* deflection, std::string& message);
    // Copies and validates the D slot as a line along coordinate c.
    int PrepareDeflectionLine(Line& d, int c, std::string& message) const;
    // A deflection line runs beside its carrier axis, point for point: it must be measured along
    // the same axis with as many points, and it takes over the carrier's n and m.
    static int MatchDeflectionLine(Line& d, const Line& carrier, std::string& message);
    // Extends the run from its n measured points to m, along the mean slope of the last
    // `intervals` measured intervals; 0 when the run holds fewer than intervals + 1 points or n.
    static int ExtendLine(Line& line, int intervals);
    // Roll of the Z axis from its second straightness line (roll method 1), over the points the
    // run holds; the Y roll at the two lines is read from y.
    static void RollFromStraightnessZ(Line& z, const Line& y);
    // Tilts the Y roll so that its first and last measured points agree, over all points.
    static void RemoveRollSlopeY(Line& y);
    // The slope of a machine-frame component between the first and the last measured point.
    static double EndPointSlope(const Line& line, int component);
    // The fixture skew of each axis, taken out of its roll.
    void RemoveFixtureSkew(Line& x, Line& y, Line& z) const;
    // The misalignment slopes of the primary straightnesses, moved to the secondary ones of the
    // other axes less the fixture squareness.
    void RemoveMisalignment(Line& x, Line& y, Line& z) const;
    // RemoveOffsetAtOrg on each line in order; the first failure gives its message. With a
    // question, each failure asks the operator instead and only No ends with 0.
    static int RemoveOffsets(std::initializer_list<Line*> lines, std::string& message,
                             const char* question = nullptr);
    // Continues the run to N points with copies of point m-1 and writes its blocks into the slot's
    // array (the D array in the block order of the machine type).
    void StoreResults(enAxis slot, Line& line);
    // StoreResults of X, Y, Z and a deflection line (null when there is none), then
    // FinishComputation.
    int StoreLines(Line& x, Line& y, Line& z, Line* deflection, std::string& message);
    // Refuses a map holding a value that is not finite (all arrays emptied, message naming the
    // slot); otherwise clears the modified flag and sets the calculated flag.
    int FinishComputation(std::string& message);

    // --- Steps of the column models ---

    // Shows the failure message followed by the question in a Yes/No box (exclamation icon); 1 when
    // the operator chose Yes, to go on with the data as the failed step left it.
    static int AskToContinue(const std::string& message, const char* question);
    // Roll of a column line from its second straightness line when its roll method is 1, over the
    // points the run holds: X and Z lines get 0.0 for a zero roll arm; a Y line with a zero arm asks
    // the operator (0 with the message on No, its roll 0.0 on Yes), else it also loses the slope of
    // its roll between its first and last measured points.
    static int ColumnRollFromStraightness(Line& line, std::string& message);
    // The set-up corrections of a column's X line by its own rotations and start positions and the
    // optical offsets of the X axis.
    void TransferColumnX(Line& x) const;
    // The same for a Y line; yaw and roll are those of the carrying X axis at the Y line's
    // horizontal and vertical straightness lines (0.0 where a model leaves them out).
    void TransferColumnY(Line& y, double yaw, double roll) const;
    // The same for the Z line; tiltH and tiltV are the rotations of the carrying axes that tilt its
    // horizontal and vertical straightness.
    void TransferColumnZ(Line& z, double tiltH, double tiltV) const;

    // --- Small helpers ---

    // The per-axis message of a run too short to smooth ("X-axis").
    static std::string ShortRunMessage(const std::string& label);
    // The failure of a divisor that the set-up leaves zero: source is where the value comes from
    // ("template", "axis data"), what names it ("Y roll bar length").
    static std::string ZeroValueMessage(const std::string& source, const std::string& what);
    // Data type `type` of a line's run at coordinate q along the line, stepped by the increment and
    // direction sense of `spacing` (of the line's own axis when not given); 0.0 outside the run.
    static double RunValue(const Line& line, int type, double q, const CAxisData& spacing);
    static double RunValue(const Line& line, int type, double q) {
        return RunValue(line, type, q, line.axis);
    }
    // Coordinate c (0 x, 1 y, 2 z) of a step's nominal position; 0.0 for another c.
    static double Coordinate(const CStepData& step, int c);
    static void SetCoordinate(CStepData& step, int c, double value);
    // +increment for direction sense 0, -increment for any other.
    static double SignedIncrement(const CAxisData& axis);
    // Component += (c_i - origin) * slope for the points from..to-1 of a run.
    static void AddSlope(Run& run, int component, int c, double slope, int from, int to, double origin);
    // The data types of the D blocks for a machine type, in block order, and their count.
    static int DBlockTypes(int machineType, const int*& types);

    int m_modified = 1;
    int m_calculated = 0;
    int m_useStdDeflections = 1;
    COpticalOffsetData m_opticalOffsets;
    CFixCorrData m_fixtureCorrection;
    CStdDeflection m_stdDeflection;
    int m_machineType = 0;
    int m_noOfIncrementsLinear = 0;
    int m_noOfIncrementsRotary = 0;
    std::string m_serialNo;

private:
    void SetSlot(enAxis axis, CAxisData&& data);
    // Recomputes a modified map; shows the failure message.
    int Refresh();
    static bool ValidSlot(enAxis axis) { return axis >= 0 && axis < kNoOfSlots; }

    // By enAxis value.
    CAxisData m_axes[kNoOfSlots];
    std::vector<double> m_results[kNoOfSlots];
};
