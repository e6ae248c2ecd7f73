#pragma once

class CCmmCalibrationTemplate;

// The order in which a 1-D calibration measures the (axis, error type) pairs of a template: each
// axis carries one measurement-order index per error type. The template editor, the ZIR import and
// the measurement-order list share these two rules.

// A template counts as ordered when the six indexes of its first axis add up to more than 0.
bool HasMeasOrder(const CCmmCalibrationTemplate& calTemplate);

// Gives an unordered template the default order of its model; an ordered one is left alone. Pairs
// the order does not name keep their index. False when nothing was assigned.
bool AssignDefaultMeasOrder(CCmmCalibrationTemplate& calTemplate);
