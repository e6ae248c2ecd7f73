#pragma once

// The axis range check before a run: from where the CMM stands along the axis, the start or stop
// offset that keeps the run inside the software limits. Which end the position measures depends
// on the axis's direction sense; a position on the wrong side of zero is no measure of that end.
class CRangeVerifyRules {
public:
    static constexpr const char* kCheckNegative =
        "Please check this offset in the axis range where scale readings are negative.";
    static constexpr const char* kCheckPositive =
        "Please check this offset in the axis range where scale readings are positive.";

    enum Outcome { kNothing, kCandidate, kWrongSide };

    // position: the CMM's coordinate along the axis of measurement; sense 0 positive, 1 negative.
    // A candidate is whole millimetres (rounded up); on the wrong side message names the range.
    static Outcome StartCandidate(double position, int sense, double lower, double upper, double& candidate,
                                  const char*& message);
    static Outcome StopCandidate(double position, int sense, double lower, double upper, double& candidate,
                                 const char*& message);
};
