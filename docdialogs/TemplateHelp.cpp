/*
 * Answers the context help of the template editor by topic number. The texts live in one map built
 * on first use and shared by every call afterwards. A lookup copies the found text into a new
 * string, and a topic without an entry yields an empty string for the caller to treat as no help.
 */
#include "docdialogs/TemplateHelp.h"

#include <map>

std::string TemplateHelpText(int topic) {
    static const std::map<int, const char*> texts = {
        {1, "The step length in mm between two measuring positions. A negative increment measures the axis from "
            "its positive end towards its negative end."},
        {2, "The initial offset of the sensor head in mm."},
        {3, "The distance in mm from the negative limit at which the first step is taken."},
        {4, "The kinematic model of the machine. Choosing another model replaces all axis data."},
        {5, "The axes to measure. Click a row to edit its properties below."},
        {6, "Moves the selected axis up or down in the list; its role moves with it."},
        {7, "The distance in mm before the positive limit at which the last step is taken."},
        {8, "The hysteresis move in mm past each position before it is approached."},
        {9, "The expansion coefficient of the machine's scale in ppm/\xB0""C (0.001 to 40)."},
        {10, "How many runs of the axis a calibration needs."},
        {11, "How many readings are taken at every step."},
        {12, "How many readings the instrument averages into one sample."},
        {13, "Smooths the measured data with the weights W0, W1 and W2."},
        {14, "The nominal travel of the axis and the tolerance the CMM's limits may differ by."},
        {15, "Takes the limits of the selected axis from the connected CMM."},
        {16, "The window in \xB5m within which a linear reading counts as stable."},
        {17, "The window in \xB5rad within which an angular reading counts as stable."},
        {18, "The speed of the moves in percent of the CMM's maximum."},
        {19, "The acceleration of the moves in percent of the CMM's maximum."},
        {20, "How roll is measured: with electronic levels or from an auxiliary straightness line."},
        {21, "The description built from the template's data; it is saved with the template."},
        {22, "The CMM family; part of the template's file name."},
        {23, "The CMM configuration; part of the template's file name."},
        {24, "Who made the template (at least three characters)."},
        {25, "Free comments stored with the template."},
        {26, "The temperature compensation of the CMM: none, linear or parametric."},
        {27, "The dwell time in ms before a reading is taken."},
        {28, "The duration in ms of a high-speed data collection."},
        {29, "The sampling frequency in Hz of a high-speed data collection."},
        {30, "The filter constant of a high-speed data collection."},
        {31, "The CMM's maximum velocity in mm/s."},
        {32, "The CMM's maximum acceleration in mm/s\xB2."},
        {33, "Reads the maximum velocity and acceleration of the X axis from the connected CMM."},
        {34, "Edits the optical offsets of the laser optics adapter."},
        {35, "Edits the standard deflections of the machine family."},
        {36, "Edits the controller parameters used for data collection and alignment."},
        {37, "Shows and changes the order in which the axes and error types are measured."},
        {38, "The speed of the 6-D alignment moves in percent."},
        {39, "The acceleration of the 6-D alignment moves in percent."},
        {40, "The tolerances of the 6-D alignment: translation in \xB5m and angle in \xB5m/m."},
        {42, "Corrects the increment so that the steps fill the measured length exactly."},
        {43, "Enables the linear temperature compensation."},
    };
    // find keeps the lookup from inserting entries, which operator[] would do, and the map is
    // const anyway.
    const auto it = texts.find(topic);
    return it == texts.end() ? std::string() : it->second;
}
