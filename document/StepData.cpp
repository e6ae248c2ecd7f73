/*
 * Serialises a measuring step, maps instrument data types onto its machine-frame errors, checks
 * range flags and does arithmetic on its errors. Write and Read keep one order: axis, three
 * nominal doubles, six errors, then the environment. SetData stores a value through ComponentOf,
 * and GetData reads it back through the same map. Compound operators go through Accumulate, and
 * the operators that return a new step go through Derived.
 */
#include "document/StepData.h"

#include "framework/core/ArchiveException.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"

#include <iterator>
#include <string>

CStepData::CStepData(enAxisOfMeasurement axis, double nomX, double nomY, double nomZ, double tx, double ty,
                     double tz, double rx, double ry, double rz, const CWeatherData& weather)
    : m_axis(axis), m_nominal{nomX, nomY, nomZ}, m_error{tx, ty, tz, rx, ry, rz}, m_weather(weather) {}

// The field order here must match Read exactly; the environment goes out as an object, so it
// carries its own tag.
void CStepData::Write(fw::ArchiveWriter& ar) const {
    ar.WriteInt32(m_axis);
    for (double v : m_nominal)
        ar.WriteDouble(v);
    for (double v : m_error)
        ar.WriteDouble(v);
    ar.WriteObject(&m_weather);
}

void CStepData::Read(fw::ArchiveReader& ar, unsigned schema) {
    // Any other schema throws before anything is read, so the step keeps all its old values.
    if (schema != 2 && schema != fw::kUntaggedSchema)
        throw fw::ArchiveException(fw::ArchiveException::BadSchema,
                                   "CStepData schema " + std::to_string(schema));
    m_axis = enAxisOfMeasurement(ar.ReadInt32());
    ar.ReadDoubles(m_nominal, std::size(m_nominal));
    ar.ReadDoubles(m_error, std::size(m_error));
    if (schema == fw::kUntaggedSchema) {
        m_weather.Read(ar, fw::kUntaggedSchema);
    } else {
        // Into the step itself: it is a list node or a record the reader holds.
        ar.ReadObjectInto(m_weather);
    }
}

void CStepData::Empty() {
    m_axis = AOM_NONE;
    SetNominal(0.0, 0.0, 0.0);
    for (double& v : m_error)
        v = 0.0;
}

// A bad type returns before the flag is stored. With axis none the flag is still stored, but
// ComponentOf gives -1 and no error changes. Example: axis Y, type 1 maps to SC_TX, so the
// horizontal straightness of a Y step lands in tx.
void CStepData::SetData(int type, double value, int rangeFlag) {
    if (type < 0 || type >= kNoOfDataTypes)
        return;
    m_rangeFlag[type] = int16_t(rangeFlag);
    const int c = ComponentOf(m_axis, type);
    if (c >= 0)
        m_error[c] = value;
}

// Example: the mask selects types 0 and 4, and the flag of type 4 is 0; selected is 2 and inRange
// is 1, so the result is false. A mask of 0 selects nothing and also gives false.
bool CStepData::IsRangeValid(unsigned mask) const {
    int selected = 0;
    int inRange = 0;
    for (int t = 0; t < kNoOfDataTypes; ++t) {
        if (mask & DataTypeBit(t)) {
            ++selected;
            if (m_rangeFlag[t] != 0)
                ++inRange;
        }
    }
    return selected > 0 && inRange == selected;
}

void CStepData::SetNominal(double x, double y, double z) {
    m_nominal[0] = x;
    m_nominal[1] = y;
    m_nominal[2] = z;
}

double CStepData::GetError(int component) const {
    return component >= 0 && component < kNoOfStepComponents ? m_error[component] : 0.0;
}

void CStepData::SetError(int component, double value) {
    if (component >= 0 && component < kNoOfStepComponents)
        m_error[component] = value;
}

int CStepData::GetRangeFlag(int type) const {
    return type >= 0 && type < kNoOfDataTypes ? m_rangeFlag[type] : 0;
}

// The comparison is exact, so a step holding a NaN error never equals anything, not even itself.
bool CStepData::operator==(const CStepData& other) const {
    if (m_axis != other.m_axis)
        return false;
    for (int i = 0; i < 3; ++i)
        if (m_nominal[i] != other.m_nominal[i])
            return false;
    for (int i = 0; i < kNoOfStepComponents; ++i)
        if (m_error[i] != other.m_error[i])
            return false;
    return true;
}

// Nominal and environment never change here. Example: this step is axis none and the other is X,
// so this step becomes X and its errors change. If this step is Y and the other is X, nothing
// changes at all.
CStepData& CStepData::Accumulate(const CStepData& other, double sign) {
    if (m_axis == AOM_NONE)
        m_axis = other.m_axis;
    if (m_axis == other.m_axis)
        for (int i = 0; i < kNoOfStepComponents; ++i)
            m_error[i] += sign * other.m_error[i]; // exactly the difference for sign -1
    return *this;
}

CStepData& CStepData::operator+=(const CStepData& other) {
    return Accumulate(other, 1.0);
}

CStepData& CStepData::operator-=(const CStepData& other) {
    return Accumulate(other, -1.0);
}

// Only the errors scale; a factor of 0.0 is allowed here and zeroes them.
CStepData& CStepData::operator*=(double factor) {
    for (double& v : m_error)
        v *= factor;
    return *this;
}

CStepData& CStepData::operator/=(double factor) {
    // Dividing by zero would leave inf or NaN in the errors, which every later sum would carry on.
    if (factor == 0.0)
        return *this;
    for (double& v : m_error)
        v /= factor;
    return *this;
}

// A new step with this step's nominal and environment, the given axis, range flags 0, and error
// component i made by op(i, own value).
template <class Op> CStepData CStepData::Derived(enAxisOfMeasurement axis, Op op) const {
    CStepData r;
    r.m_axis = axis;
    for (int i = 0; i < 3; ++i)
        r.m_nominal[i] = m_nominal[i];
    for (int i = 0; i < kNoOfStepComponents; ++i)
        r.m_error[i] = op(i, m_error[i]);
    r.m_weather = m_weather;
    return r;
}

CStepData CStepData::operator+(const CStepData& other) const {
    // Unlike +=, the errors combine whether or not the axes agree: an X step plus a Y step gives
    // an X step whose errors are summed component by component.
    return Derived(m_axis == AOM_NONE ? other.m_axis : m_axis,
                   [&](int i, double v) { return v + other.m_error[i]; });
}

CStepData CStepData::operator-(const CStepData& other) const {
    return Derived(m_axis == AOM_NONE ? other.m_axis : m_axis,
                   [&](int i, double v) { return v - other.m_error[i]; });
}

CStepData CStepData::operator-() const {
    return Derived(m_axis, [](int, double v) { return -v; });
}

CStepData CStepData::operator*(double factor) const {
    return Derived(m_axis, [=](int, double v) { return v * factor; });
}

// The errors are multiplied component by component, and the axis comes from the left operand even
// when that axis is none.
CStepData CStepData::operator*(const CStepData& other) const {
    return Derived(m_axis, [&](int i, double v) { return v * other.m_error[i]; });
}

CStepData CStepData::operator/(double factor) const {
    if (factor == 0.0)
        return *this;
    return Derived(m_axis, [=](int, double v) { return v / factor; });
}
