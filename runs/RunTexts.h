#pragma once

// What the 1-D and the 6-D run, and the alignments before them, tell the operator, named once for
// all of them. Where the two runs word an event differently, both wordings stand here side by side.
class CRunTexts {
public:
    // With the kind of laser, "1-D" or "6-D".
    static constexpr char kNoLaser[] = "No %s laser is configured.\nData collection will be aborted.";
    static constexpr char kLaserErrorCaption1d[] = "1-D LASER error";
    static constexpr char kLaserErrorCaption6d[] = "LASER Error";
    static constexpr char kStabilizing[] = "Stabilizing...";
    // The CMM pane while a run or an alignment moves the machine.
    static constexpr char kMoving[] = "Moving...";
    // A controller parameter of the template that could not be read or set (key, value): the 1-D
    // run's wording, and that of the 6-D run and of both alignments.
    static constexpr char kParameterFailed1d[] = "An error occured setting the following parameter:\n\n%s "
                                                 ",%s\n\n.Advanced parameter setup incomplete!";
    static constexpr char kParameterFailed[] = "An error occured setting the following parameter:\n\n%s "
                                               ",%s.\n\nAdvanced parameter setup incomplete!";
    // The line each run adds to the document's comments: axis, run index, (1-D: kind,) duration.
    static constexpr char kRunLogLine1d[] = "%s-Axis, Run %i (%s): %s\r\n";
    static constexpr char kRunLogLine6d[] = "%s-Axis, Run %i: %s\r\n";
};
