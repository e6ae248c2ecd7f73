/*
 * Builds the texts of a template-versus-CMM comparison. Headings gives the fixed caption and unit
 * of each property row. Fill writes the template's values into m_template and the CMM values held
 * since construction into m_cmm, and Clear empties both columns. The limit rows of axis a sit at
 * 2*a and 2*a+1, so the enum must keep kPosX to kNegZ paired by axis. The verdict comes from the
 * template's own compatibility check, not from the texts shown.
 */
#include "docdialogs/TemplateComparison.h"

#include "document/CmmCalibrationTemplate.h"
#include "framework/core/Format.h"

const std::array<CTemplateComparison::Heading, CTemplateComparison::kProperties>&
CTemplateComparison::Headings() {
    static const std::array<Heading, kProperties> headings = {{
        {"Pos. SW Limit X", "[mm]"},
        {"Neg. SW Limit X", "[mm]"},
        {"Pos. SW Limit Y", "[mm]"},
        {"Neg. SW Limit Y", "[mm]"},
        {"Pos. SW Limit Z", "[mm]"},
        {"Neg. SW Limit Z", "[mm]"},
        {"Max. Velocity X", "[mm/s]"},
        {"Max. Accel X", "[mm/s\xB2]"},
        {"TempComp Model", "-"},
    }};
    return headings;
}

void CTemplateComparison::Fill(const CCmmCalibrationTemplate& calTemplate) {
    // These are indexed by the axis value a, like the rows 2*a and 2*a+1, so the code takes AOM_X
    // to AOM_Z as 0 to 2.
    const float uppers[] = {m_limits.xPlus, m_limits.yPlus, m_limits.zPlus};
    const float lowers[] = {m_limits.xMinus, m_limits.yMinus, m_limits.zMinus};
    for (const CAxisData& axis : calTemplate.GetAxisList()) {
        const int a = axis.GetAOM();
        // Any other axis value is skipped, and an axis the template lacks leaves its two limit
        // rows with their earlier texts.
        if (a < AOM_X || a > AOM_Z)
            continue;
        double positive = 0.0, negative = 0.0, tolerance = 0.0;
        axis.GetNominalLimits(positive, negative, tolerance);
        const double upper = uppers[a], lower = lowers[a];
        // The template column shows each limit with half the tolerance. The CMM column shows the
        // CMM limit with its gap to the template, e.g. positive 1000 and upper 998.5 give "998.50
        // (1.50)".
        m_template[2 * a] = fw::FormatShown("%.2f (%.2f)", positive, tolerance / 2.0);
        m_template[2 * a + 1] = fw::FormatShown("%.2f (%.2f)", negative, tolerance / 2.0);
        m_cmm[2 * a] = fw::FormatShown("%.2f (%.2f)", upper, positive - upper);
        m_cmm[2 * a + 1] = fw::FormatShown("%.2f (%.2f)", lower, negative - lower);
    }
    // Only the X components of the CMM's velocity and acceleration are compared, against template
    // constants 0 and 1.
    m_template[kVelocity] = fw::FormatShown("%.2f", calTemplate.GetCmmConst(0));
    m_cmm[kVelocity] = fw::FormatShown("%.2f", double(m_maxVel.x));
    m_template[kAccel] = fw::FormatShown("%.2f", calTemplate.GetCmmConst(1));
    m_cmm[kAccel] = fw::FormatShown("%.2f", double(m_maxAccel.x));
    m_template[kTempComp] = CCmmCalibrationTemplate::TempCompText(calTemplate.GetTempCompModel());
    m_cmm[kTempComp] = CCmmCalibrationTemplate::TempCompText(m_tempComp);
    m_verdict = calTemplate.IsCmmCompatible(m_limits, m_maxVel, m_maxAccel, m_tempComp)
                    ? "Template and CMM are compatible."
                    : "Template and CMM are not compatible.";
}

void CTemplateComparison::Clear(const std::string& verdict) {
    // Every cell of both columns becomes an empty string, so the dialog shows blank rows until the
    // next Fill.
    m_template.fill({});
    m_cmm.fill({});
    m_verdict = verdict;
}
