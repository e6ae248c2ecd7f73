/*
 * Holds a calibration template and writes and reads it: the planned axes, compensation models,
 * machine constants, alignment and high-speed settings, descriptive texts, two parameter maps, a
 * standard deflection and optical offsets. The limit setter and the CMM comparison both go through
 * LimitsOf, which gives each X, Y or Z axis its pair from a CMM limit record; each axis's own
 * CheckLimits then decides whether it fits. Write strips the runs from every axis and emits the
 * schema 3 layout. Read passes schema 1 and untagged records to ReadSchema1 and reads schemas 2
 * and 3 inline.
 */
#include "document/CmmCalibrationTemplate.h"

#include "document/RecordFile.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kMinBytesPerAxis = 2;  // a tagged axis is at least its tag
constexpr uint32_t kMinBytesPerEntry = 2; // a map entry is at least two empty strings

// Keeps a percentage from 1 to 100 and turns anything else into 0, the unset value; both 150 and 0
// give 0.
uint32_t PercentOrUnset(uint32_t percent) {
    return percent >= 1 && percent <= 100 ? percent : 0;
}

} // namespace

// Shows the exception text in an error message box; it only reports the error and leaves the
// template unchanged.
void CCmmCalibrationTemplate::ReportReadError(const std::exception& error) {
    fw::MessageBox(
        fw::Format("Failed to read calibration template.\nThe following error occurred:%s\n\nIt is "
                   "possible that this template is newer than the version of Orvane that you are using.",
                   error.what()),
        fw::MB_ICONERROR);
}

// Both compensation models become -1, while the other numbers become 0. The high-speed and
// standard-deflection used flags are left as they are.
void CCmmCalibrationTemplate::Empty() {
    m_axes.clear();
    m_parMapAlign.clear();
    m_parMapCal.clear();
    m_volCompModel = -1;
    m_tempCompModel = -1;
    m_tempCompEnabled = 0;
    m_cmmVelocity = 0.0;
    m_cmmAccel = 0.0;
    m_alignPerVel = 0;
    m_alignPerAccel = 0;
    m_alignTolTrans = 0;
    m_alignTolAng = 0;
    m_spare = 0;
    m_highSpeedParam1 = 0;
    m_highSpeedParam2 = 0;
    m_highSpeedParam3 = 0;
    m_dwellTime = 0;
    m_description.clear();
    m_comments.clear();
    m_configuration.clear();
    m_family.clear();
    m_creator.clear();
    m_opticalOffsets.Empty();
    m_stdDeflection.Empty();
}

void CCmmCalibrationTemplate::SetGeneralInfo(const std::string& description, const std::string& comments,
                                             const std::string& configuration, const std::string& family,
                                             const std::string& creator) {
    m_description = description;
    m_comments = comments;
    m_configuration = configuration;
    m_family = family;
    m_creator = creator;
}

void CCmmCalibrationTemplate::SetCompModels(int32_t volCompModel, int32_t tempCompModel) {
    m_volCompModel = volCompModel;
    m_tempCompModel = tempCompModel;
}

// Index 0 sets the velocity and index 1 the acceleration; any other index is ignored here, and
// GetCmmConst returns -1.0 for it.
void CCmmCalibrationTemplate::SetCmmConst(int index, double value) {
    if (index == 0)
        m_cmmVelocity = value;
    else if (index == 1)
        m_cmmAccel = value;
}

double CCmmCalibrationTemplate::GetCmmConst(int index) const {
    return index == 0 ? m_cmmVelocity : index == 1 ? m_cmmAccel : -1.0;
}

void CCmmCalibrationTemplate::SetAlignPerVel(uint32_t percent) {
    m_alignPerVel = PercentOrUnset(percent);
}

void CCmmCalibrationTemplate::SetAlignPerAccel(uint32_t percent) {
    m_alignPerAccel = PercentOrUnset(percent);
}

void CCmmCalibrationTemplate::SetAlignTolerance(uint32_t translational, uint32_t angular) {
    m_alignTolTrans = translational;
    m_alignTolAng = angular;
}

void CCmmCalibrationTemplate::GetAlignTolerance(uint32_t& translational, uint32_t& angular) const {
    translational = m_alignTolTrans;
    angular = m_alignTolAng;
}

void CCmmCalibrationTemplate::SetHighSpeedParams(uint32_t p1, uint32_t p2, uint32_t p3) {
    m_highSpeedParam1 = p1;
    m_highSpeedParam2 = p2;
    m_highSpeedParam3 = p3;
}

void CCmmCalibrationTemplate::GetHighSpeedParams(uint32_t& p1, uint32_t& p2, uint32_t& p3) const {
    p1 = m_highSpeedParam1;
    p2 = m_highSpeedParam2;
    p3 = m_highSpeedParam3;
}

// Maps the volumetric compensation model to a machine type. Models 0, 1 and 7 share one value,
// model 3 has its own, and models 4 and 5 share a third. Any other model, including the -1 of an
// emptied template, gives 0.
int CCmmCalibrationTemplate::GetMachineType() const {
    switch (m_volCompModel) {
    case 0:
    case 1:
    case 7:
        return 129;
    case 3:
        return 130;
    case 4:
    case 5:
        return 144;
    default:
        return 0;
    }
}

// Puts one per-axis percentage, chosen by the getter passed in, into the X, Y and Z slots. A slot
// with no matching axis stays -1, and when two axes share an axis of measurement the later one
// wins. For axes X at 50 and Z at 80 the result is x 50, y -1 and z 80; w, a5 and a6 are always
// -1.
tagCMMAXES CCmmCalibrationTemplate::PercentsByAxis(uint32_t (CAxisData::*get)() const) const {
    float percent[3] = {-1.0f, -1.0f, -1.0f};
    for (const CAxisData& axis : m_axes) {
        const int aom = axis.GetAOM();
        if (aom >= AOM_X && aom <= AOM_Z)
            percent[aom] = float((axis.*get)());
    }
    tagCMMAXES out;
    out.x = percent[0];
    out.y = percent[1];
    out.z = percent[2];
    out.w = out.a5 = out.a6 = -1.0f;
    return out;
}

tagCMMAXES CCmmCalibrationTemplate::GetPerMaxVel() const {
    return PercentsByAxis(&CAxisData::GetPerVel);
}

tagCMMAXES CCmmCalibrationTemplate::GetPerMaxAccel() const {
    return PercentsByAxis(&CAxisData::GetPerAccel);
}

// For an axis measured along none of X, Y and Z it returns false and leaves both outputs
// untouched, so callers skip that axis.
bool CCmmCalibrationTemplate::LimitsOf(const CAxisData& axis, const tagCMMLIMITS& limits, double& positive,
                                       double& negative) {
    switch (axis.GetAOM()) {
    case AOM_X:
        positive = limits.xPlus;
        negative = limits.xMinus;
        return true;
    case AOM_Y:
        positive = limits.yPlus;
        negative = limits.yMinus;
        return true;
    case AOM_Z:
        positive = limits.zPlus;
        negative = limits.zMinus;
        return true;
    default:
        return false;
    }
}

// Checks every X, Y and Z axis before changing any of them, so a limit record that fails on one
// axis returns false and leaves all axes as they were.
bool CCmmCalibrationTemplate::SetCmmLimits(const tagCMMLIMITS& limits) {
    double positive, negative;
    for (const CAxisData& axis : m_axes)
        if (LimitsOf(axis, limits, positive, negative) && !axis.CheckLimits(positive, negative))
            return false;
    for (CAxisData& axis : m_axes)
        if (LimitsOf(axis, limits, positive, negative))
            axis.SetLimits(positive, negative);
    return true;
}

const char* CCmmCalibrationTemplate::TempCompText(int32_t model) {
    static const char* const kTexts[] = {"Non", "Linear", "Parametric"};
    // Models 0 to 2 index the table; any other model, including -1, shows as a question mark.
    return model >= 0 && model <= 2 ? kTexts[model] : "?";
}

bool CCmmCalibrationTemplate::IsCmmCompatible(const tagCMMLIMITS& limits, const tagCMMAXES& maxVel,
                                              const tagCMMAXES& maxAccel, int32_t tempCompType) const {
    return CmmMismatches(limits, maxVel, maxAccel, tempCompType).empty();
}

std::vector<std::string> CCmmCalibrationTemplate::CmmMismatches(const tagCMMLIMITS& limits,
                                                                const tagCMMAXES& maxVel,
                                                                const tagCMMAXES& maxAccel,
                                                                int32_t tempCompType) const {
    std::vector<std::string> lines;
    const auto add = [&lines](std::string line) {
        // The hidden lines of a flexible axis repeat the limits of the axis they copy.
        if (std::find(lines.begin(), lines.end(), line) == lines.end())
            lines.push_back(std::move(line));
    };
    for (const CAxisData& axis : m_axes) {
        double positive, negative;
        // Axes not on X, Y or Z, and axes whose CMM limits pass the check, add no line.
        if (!LimitsOf(axis, limits, positive, negative) || axis.CheckLimits(positive, negative))
            continue;
        double nominalPositive, nominalNegative, tolerance;
        axis.GetNominalLimits(nominalPositive, nominalNegative, tolerance);
        const char letter = char('X' + int(axis.GetAOM()));
        // The tolerance is the full width of the band: nominal 500 with tolerance 2 accepts 499 to
        // 501, so a CMM limit of 501.5 adds a line.
        const double half = tolerance / 2.0;
        // The test of CAxisData::CheckLimits, limit by limit.
        const auto outside = [half](double v, double nominal) {
            // Written as a negation so that a NaN limit counts as outside.
            return !(v >= nominal - half && v <= nominal + half);
        };
        if (outside(positive, nominalPositive))
            add(fw::FormatShown("Pos. SW Limit %c: template %.2f (+/- %.2f), CMM %.2f", letter,
                                nominalPositive, half, positive));
        if (outside(negative, nominalNegative))
            add(fw::FormatShown("Neg. SW Limit %c: template %.2f (+/- %.2f), CMM %.2f", letter,
                                nominalNegative, half, negative));
    }
    if (tempCompType != m_tempCompModel)
        add(fw::Format("TempComp Model: template %s, CMM %s", TempCompText(m_tempCompModel),
                       TempCompText(tempCompType)));
    // Only the X values are compared, and each must lie within 1.0 of the template. Against a
    // template value of 500, CMM 499.2 passes, 501.0 fails, and NaN fails because of the negation.
    if (!(std::fabs(double(maxVel.x) - m_cmmVelocity) < 1.0))
        add(fw::FormatShown("Max. Velocity X: template %.2f, CMM %.2f mm/s", m_cmmVelocity,
                            double(maxVel.x)));
    if (!(std::fabs(double(maxAccel.x) - m_cmmAccel) < 1.0))
        add(fw::FormatShown("Max. Accel X: template %.2f, CMM %.2f mm/s\xB2", m_cmmAccel,
                            double(maxAccel.x)));
    return lines;
}

// Writes the entry count as an int32, then each key followed by its value; ReadMap reads this same
// layout.
void CCmmCalibrationTemplate::WriteMap(fw::ArchiveWriter& ar, const ParameterMap& map) {
    ar.WriteInt32(int32_t(map.size()));
    for (const auto& [key, value] : map) {
        ar.WriteString(key);
        ar.WriteString(value);
    }
}

void CCmmCalibrationTemplate::ReadMap(fw::ArchiveReader& ar, ParameterMap& map) {
    map.clear();
    // The count goes through the record-file helper, with two bytes given as the smallest size of
    // one entry.
    const uint32_t count = doc::ReadCount32(ar, kMinBytesPerEntry);
    for (uint32_t i = 0; i < count; ++i) {
        std::string key = ar.ReadString();
        // When a key occurs twice, the value read last is kept, so the map can end up with fewer
        // entries than the count.
        map[key] = ar.ReadString();
    }
}

void CCmmCalibrationTemplate::Write(fw::ArchiveWriter& ar) const {
    ar.WriteInt32(int32_t(m_axes.size()));
    for (const CAxisData& axis : m_axes) {
        // The plan of a calibration holds no measurements.
        CAxisData plan(axis);
        plan.SetRunsPresent(0);
        ar.WriteObject(&plan);
    }
    ar.WriteInt32(m_volCompModel);
    ar.WriteInt32(m_tempCompModel);
    ar.WriteInt32(m_tempCompEnabled);
    for (const std::string* s : {&m_description, &m_comments, &m_configuration, &m_family, &m_creator})
        ar.WriteString(*s);
    ar.WriteDouble(m_cmmVelocity);
    ar.WriteDouble(m_cmmAccel);
    // The high-speed parameters go out in the order 3, dwell time, 2, 1. Read takes them back in
    // exactly this order, so the two lists must always change together.
    for (uint32_t v : {m_alignPerVel, m_alignPerAccel, m_alignTolTrans, m_alignTolAng, m_spare,
                       m_highSpeedParam3, m_dwellTime, m_highSpeedParam2, m_highSpeedParam1})
        ar.WriteUInt32(v);
    ar.WriteInt32(m_highSpeedUsed);
    ar.WriteInt32(m_stdDeflectionUsed);
    WriteMap(ar, m_parMapAlign);
    WriteMap(ar, m_parMapCal);
    ar.WriteObject(&m_stdDeflection);
    ar.WriteObject(&m_opticalOffsets);
}

// Reads the first layout: a 16-bit axis count, untagged axes, no temperature compensation flag,
// one extra text, five alignment words and untagged optical offsets. Fields this layout lacks,
// such as the maps and the high-speed parameters, keep the values they held before.
void CCmmCalibrationTemplate::ReadSchema1(fw::ArchiveReader& ar) {
    const uint16_t count = ar.ReadUInt16();
    ar.CheckCount(count, kMinBytesPerAxis);
    for (uint16_t i = 0; i < count; ++i) {
        CAxisData axis;
        axis.Read(ar, fw::kUntaggedSchema);
        m_axes.push_back(std::move(axis));
    }
    m_volCompModel = ar.ReadInt32();
    m_tempCompModel = ar.ReadInt32();
    for (std::string* s : {&m_description, &m_comments, &m_configuration, &m_family, &m_creator})
        *s = ar.ReadString();
    ar.ReadString(); // a text of the first version that nothing uses
    m_cmmVelocity = ar.ReadDouble();
    m_cmmAccel = ar.ReadDouble();
    for (uint32_t* v : {&m_alignPerVel, &m_alignPerAccel, &m_alignTolTrans, &m_alignTolAng, &m_spare})
        *v = ar.ReadUInt32();
    m_opticalOffsets.Read(ar, fw::kUntaggedSchema);
}

void CCmmCalibrationTemplate::Read(fw::ArchiveReader& ar, unsigned schema) {
    if (schema != 1 && schema != 2 && schema != 3 && schema != fw::kUntaggedSchema)
        throw fw::ArchiveException(fw::ArchiveException::BadSchema,
                                   "CCmmCalibrationTemplate schema " + std::to_string(schema));
    // Only the axes are cleared here; every other field is either overwritten by what the schema
    // holds or keeps its current value.
    m_axes.clear();
    if (schema == 1 || schema == fw::kUntaggedSchema) {
        ReadSchema1(ar);
        return;
    }
    const uint32_t count = doc::ReadCount32(ar, kMinBytesPerAxis);
    // An axis entry that reads as null is skipped, so the template can hold fewer axes than the
    // count.
    for (uint32_t i = 0; i < count; ++i)
        if (std::shared_ptr<CAxisData> axis = ar.ReadObjectAs<CAxisData>())
            m_axes.push_back(*axis);
    m_volCompModel = ar.ReadInt32();
    m_tempCompModel = ar.ReadInt32();
    // Schema 2 has no temperature compensation flag, so the flag keeps its current value.
    if (schema == 3)
        m_tempCompEnabled = ar.ReadInt32();
    for (std::string* s : {&m_description, &m_comments, &m_configuration, &m_family, &m_creator})
        *s = ar.ReadString();
    m_cmmVelocity = ar.ReadDouble();
    m_cmmAccel = ar.ReadDouble();
    for (uint32_t* v : {&m_alignPerVel, &m_alignPerAccel, &m_alignTolTrans, &m_alignTolAng, &m_spare,
                        &m_highSpeedParam3, &m_dwellTime, &m_highSpeedParam2, &m_highSpeedParam1})
        *v = ar.ReadUInt32();
    m_highSpeedUsed = ar.ReadInt32();
    m_stdDeflectionUsed = ar.ReadInt32();
    ReadMap(ar, m_parMapAlign);
    ReadMap(ar, m_parMapCal);
    // If the deflection or offsets object reads as null, the current one stays in place.
    if (std::shared_ptr<CStdDeflection> deflection = ar.ReadObjectAs<CStdDeflection>())
        m_stdDeflection = *deflection;
    if (std::shared_ptr<COpticalOffsetData> offsets = ar.ReadObjectAs<COpticalOffsetData>())
        m_opticalOffsets = *offsets;
}
