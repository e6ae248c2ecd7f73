/*
 * Copies a template's template-wide values into the editor's texts and flags, and sets the timing
 * and alignment texts to fixed defaults after a model choice.
 */
#include "docdialogs/TemplateFields.h"

#include "document/CmmCalibrationTemplate.h"
#include "framework/core/Format.h"

void CTemplateFields::Load(const CCmmCalibrationTemplate& calTemplate) {
    model = calTemplate.GetVolCompModel();
    tempModel = calTemplate.GetTempCompModel();
    // The check box counts only under model 1 with the template's flag set; any other model leaves
    // it cleared.
    tempEnabled = tempModel == 1 && calTemplate.GetTempCompEnabled() != 0;
    family = calTemplate.GetFamily();
    configuration = calTemplate.GetConfiguration();
    creator = calTemplate.GetCreator();
    comments = calTemplate.GetComments();
    vmax = fw::FormatShown("%.2f", calTemplate.GetCmmConst(0));
    maxAccel = fw::FormatShown("%.2f", calTemplate.GetCmmConst(1));
    // The three high-speed parameters become the duration, frequency and filter texts, in that
    // order.
    uint32_t p1 = 0, p2 = 0, p3 = 0;
    calTemplate.GetHighSpeedParams(p1, p2, p3);
    dwellTime = fw::Format("%u", calTemplate.GetDwellTime());
    duration = fw::Format("%u", p1);
    frequency = fw::Format("%u", p2);
    filter = fw::Format("%u", p3);
    // The int casts drop any fraction, so the four alignment texts are whole numbers.
    alignVel = fw::Format("%i", int(calTemplate.GetAlignPerVel()));
    alignAccel = fw::Format("%i", int(calTemplate.GetAlignPerAccel()));
    alignTolTrans = fw::Format("%i", int(calTemplate.GetAlignTolTrans()));
    alignTolAng = fw::Format("%i", int(calTemplate.GetAlignTolAng()));
}

// Only the eight timing and alignment texts change; the models, identity fields, vmax and maxAccel
// keep their values.
void CTemplateFields::SetModelDefaults() {
    dwellTime = "6000";
    duration = "500";
    frequency = "300";
    filter = "350";
    alignVel = "100";
    alignAccel = "100";
    alignTolTrans = std::string("6");
    alignTolAng = std::string("2");
}
