#pragma once

#include <string>

class CCmmCalibrationTemplate;

// The template-wide fields of the template editor as the operator sees them: texts of the
// numeric fields, the chosen models and the check boxes.
struct CTemplateFields {
    int model = -1;     // the volumetric model number (the list position for the listed ones)
    int tempModel = -1; // 0 none, 1 linear, 2 parametric; -1 when no radio is chosen
    bool tempEnabled = false;
    bool incrementCorrection = true;
    std::string family;
    std::string configuration;
    std::string creator;
    std::string comments;
    std::string vmax;
    std::string maxAccel;
    std::string dwellTime;
    std::string duration;
    std::string frequency;
    std::string filter;
    std::string alignVel;
    std::string alignAccel;
    std::string alignTolTrans;
    std::string alignTolAng;

    // The texts of a template that has visible axes.
    void Load(const CCmmCalibrationTemplate& calTemplate);
    // The defaults of the timing and 6-D alignment fields after a model choice.
    void SetModelDefaults();
};
