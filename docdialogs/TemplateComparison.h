#pragma once

#include "devices/CMMTypes.h"

#include <array>
#include <string>

class CCmmCalibrationTemplate;

// What the template comparison shows of one template against the connected CMM: the nine
// property rows (template value, CMM value) and the verdict.
class CTemplateComparison {
public:
    enum Property { kPosX, kNegX, kPosY, kNegY, kPosZ, kNegZ, kVelocity, kAccel, kTempComp, kProperties };

    struct Heading {
        const char* property;
        const char* unit;
    };
    static const std::array<Heading, kProperties>& Headings();

    // What the verdict says before a template is chosen.
    static constexpr const char* kChooseFirst =
        "Choose a template in the list on the left to compare it with the connected CMM.";

    CTemplateComparison() = default;
    CTemplateComparison(const tagCMMLIMITS& limits, const tagCMMAXES& maxVel, const tagCMMAXES& maxAccel,
                        int tempComp)
        : m_limits(limits), m_maxVel(maxVel), m_maxAccel(maxAccel), m_tempComp(tempComp) {}

    // Fills the rows of the template's axes and the other rows; the limit rows of an axis that the
    // template lacks keep their texts.
    void Fill(const CCmmCalibrationTemplate& calTemplate);
    // Every row and the verdict emptied, with a text in place of the verdict.
    void Clear(const std::string& verdict);

    const std::string& TemplateText(int property) const { return m_template[property]; }
    const std::string& CmmText(int property) const { return m_cmm[property]; }
    const std::string& Verdict() const { return m_verdict; }

private:
    tagCMMLIMITS m_limits;
    tagCMMAXES m_maxVel;
    tagCMMAXES m_maxAccel;
    int m_tempComp = 0;
    std::array<std::string, kProperties> m_template;
    std::array<std::string, kProperties> m_cmm;
    std::string m_verdict = kChooseFirst;
};
