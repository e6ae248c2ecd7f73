/*
 * Turns the four status bytes of the PC10 card into a code and a text for the laser head, the EC10
 * unit, the measurement mode, units, direction sense and averaging. Each group starts from a
 * default that its bits then override. The measurement mode is settled before the units, because
 * the unit text is chosen by mode.
 */
#include "laserlibs/tallyport/PC10Status.h"

PC10Status PC10Status::Decode(const uint8_t b[4]) {
    PC10Status s;
    // Later faults override earlier ones: the last that is set is reported.
    struct Fault {
        int byte, bit, code;
        const char* text;
    };
    static const Fault kFaults[] = {
        {1, 7, 2, "Beam loss"},         {2, 0, 3, "Stability lost"},      {2, 4, 4, "Laser too cold"},
        {2, 5, 5, "Laser too hot"},     {2, 6, 6, "Laser now unstable"},  {3, 7, 7, "High speed error"},
        {2, 3, 8, "ML10 Preheat Mode"}, {3, 0, 9, "ML10 Not Responding"},
    };
    // Code 1 stays only when no fault bit in the table is set.
    s.ml10Status = 1;
    s.ml10Text = "Laser head is OK";
    for (const Fault& f : kFaults)
        if (Bit(b[f.byte], f.bit)) {
            s.ml10Status = f.code;
            s.ml10Text = f.text;
        }

    // These defaults hold while bit 6 of byte 0 is clear, and the mode text stays empty. Bit 2 of
    // byte 3 then overrides even a connected unit.
    s.ec10Status = 3;
    s.ec10Text = "EC10 not connected";
    s.ec10Mode = 3;
    if (Bit(b[0], 6)) {
        s.ec10Status = 2;
        s.ec10Text = "EC10 connected";
        const bool automatic = Bit(b[0], 7);
        s.ec10Mode = automatic ? 1 : 2;
        s.ec10ModeText = automatic ? "Auto" : "Manual";
    }
    if (Bit(b[3], 2)) {
        s.ec10Status = 4;
        s.ec10Text = "EC10 not responding";
    }

    // Test order matters: with bits 3, 4 and 5 all set the result is mode 4, not 5. Long
    // straightness needs bits 3 and 4 set with bit 5 clear.
    const bool a = Bit(b[0], 3), bb = Bit(b[0], 4), c = Bit(b[0], 5);
    if (a && !bb) {
        s.measMode = 2;
        s.measModeText = "Angle Measurement";
    } else if (bb && !a) {
        s.measMode = 3;
        s.measModeText = "Velocity Measurement";
    } else if (c) {
        s.measMode = 4;
        s.measModeText = "Short Staightness";
    } else if (a && bb) {
        s.measMode = 5;
        s.measModeText = "Long Straightness";
    } else {
        s.measMode = 1;
        s.measModeText = "Linear Displacement";
    }

    // Unit texts of the linear, angle, velocity and straightness modes.
    static const char* const kInch[] = {"inch", "mrad", "inch/s", "\xB5m"};
    static const char* const kMetric[] = {"mm", "asec", "mm/s", "\xB5m"};
    // Modes 4 and 5 share the last entry; mode 3, for example, gives index 2.
    const int kind = s.measMode >= 4 ? 3 : s.measMode - 1;
    if (Bit(b[0], 0)) {
        s.units = 2;
        s.unitSystemText = "English";
        s.unitText = kInch[kind];
    } else {
        s.units = 1;
        s.unitSystemText = " Metric";
        s.unitText = kMetric[kind];
    }

    s.dirSense = Bit(b[0], 1) ? 2 : 1;
    s.dirText = Bit(b[0], 1) ? "Negative" : "Positive";

    // Bit 3 of byte 3 counts only when bit 0 of byte 1 is set.
    if (!Bit(b[1], 0)) {
        s.avgMode = 1;
        s.avgText = "Non";
    } else if (Bit(b[3], 3)) {
        s.avgMode = 2;
        s.avgText = "Long";
    } else {
        s.avgMode = 3;
        s.avgText = "Short";
    }
    return s;
}
