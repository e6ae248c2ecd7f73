/*
 * Builds small data files as text for the import tests. File holds the header values, four axes
 * (each with limits, expansion, start positions, status flags and measured pairs) and a table of
 * optics offsets, and Text writes them out line by line in the program's layout. The constructor
 * gives every axis distinct numbers derived from its index and marks the D axis as unmeasured. A
 * test changes fields after construction and then calls Text; eol ends every line Text writes.
 */
#pragma once

#include "framework/core/Format.h"

#include <array>
#include <string>
#include <vector>

// Small ZIR data files for the import tests, written the way the ZIR program lays them out.
namespace zir {

// One measured pair: the nominal position, then measured position, horizontal and vertical
// straightness, roll, pitch, yaw.
struct Pair {
    // Text writes p alone on one line and the other six values on the line after it.
    double p;
    double m, h, v, r, t, y;
};

struct Axis {
    double negative = -500.0, positive = 500.0;
    double start = -490.0, stop = 490.0;
    double increment = 100.0;
    double expansion = 0.0;
    // X, Y, Z of every start position (all six data types alike unless hasRollStart is set).
    double startX = 0.0, startY = 0.0, startZ = 0.0;
    bool hasRollStart = false;
    double rollX = 0.0, rollY = 0.0; // the roll start position, when hasRollStart
    // The six flags follow the Li Hs Vs Ro Pi Ya header order. An axis whose six flags are all 0
    // gets no linear data block.
    std::array<int, 6> status{1, 1, 1, 2, 1, 1};
    std::vector<Pair> pairs;
};

struct File {
    std::string version = "2.600000";
    std::string serial = "SN4711";
    std::string date = "Wed Jun 30 21:49:08 1993";
    int style = 129;
    int runType = 0;
    int acceleration = 30;
    int velocity = 20;
    // 4 means no deflection axis, per the legend Text writes. With 4, or with runType 1, raw data
    // is written only for X, Y and Z.
    int deflectionAxis = 4;
    double wExpansion = 0.0;
    // X, Y, Z, D.
    std::array<Axis, 4> axes;
    // Optics offsets: [data type 0..2][axis X, Y, Z, D][component X, Y, Z].
    double offsets[3][4][3] = {};
    std::string eol = "\n";

    File() {
        for (int a = 0; a < 4; ++a) {
            Axis& axis = axes[size_t(a)];
            // Axis a gets start X 10(a+1), Y 20(a+1) and Z -30(a+1). For the Y axis (a=1) that
            // gives 20, 40 and -60, with expansion 2e-6.
            axis.startX = 10.0 * (a + 1);
            axis.startY = 20.0 * (a + 1);
            axis.startZ = -30.0 * (a + 1);
            axis.expansion = 1e-6 * (a + 1);
            // Every axis gets a few pairs; the D axis is measured only when its status says so.
            for (int i = 0; i < 4; ++i) {
                // Nominal positions run -400, -300, -200, -100, and the measured value falls short
                // by 0.001*(i+1)*(a+1). For example, Y's last pair (i=3, a=1) measures -100.008.
                const double p = -400.0 + 100.0 * i;
                axis.pairs.push_back(
                    {p, p - 0.001 * (i + 1) * (a + 1), 1e-4 * i, -2e-4 * i, 3e-6 * i, 4e-6 * i, -5e-6 * i});
            }
        }
        // With the default deflectionAxis 4, D's raw data is not written at all. If a test sets
        // another deflection axis, D's block still has no linear data until its status changes.
        axes[3].status = {0, 0, 0, 0, 0, 0};
        // Each offset encodes its own indices: data type 1, axis Z (2), component Y (1) gives
        // 100+20+1+0.5 = 121.5.
        for (int t = 0; t < 3; ++t)
            for (int a = 0; a < 4; ++a)
                for (int c = 0; c < 3; ++c)
                    offsets[t][a][c] = 100.0 * t + 10.0 * a + c + 0.5;
    }

    std::string Text() const {
        std::string s;
        auto line = [&s, this](const std::string& text) { s += text + eol; };
        // %f writes six decimals, so -500 becomes -500.000000.
        auto num = [](double v) { return fw::Format("%f", v); };
        line("Version: " + version);
        line("CMM Number: " + serial);
        line("Date: " + date);
        line("Style (129 = Vertical,130 = Horizontal,136 = xRTM,144 = Vertical Moving Table): " +
             std::to_string(style));
        line("Run Type (0 = Step,1 = KVern): " + std::to_string(runType));
        line("Acceleration: " + std::to_string(acceleration));
        line("Velocity: " + std::to_string(velocity));
        line("Rotary Table: 0");
        line("Primary Axis: 1");
        line("Axis of deflection (4=None): " + std::to_string(deflectionAxis));
        const char* const letters[4] = {"X", "Y", "Z", "D"};
        // Limits, start, stop and increment are written only for X, Y and Z; D's values for these
        // never appear in the text.
        for (int a = 0; a < 3; ++a) {
            line(std::string(letters[a]) + " Negative Limit: " + num(axes[size_t(a)].negative));
            line(std::string(letters[a]) + " Positive Limit: " + num(axes[size_t(a)].positive));
        }
        for (int a = 0; a < 3; ++a)
            line(std::string(letters[a]) + " Start Position: " + num(axes[size_t(a)].start));
        for (int a = 0; a < 3; ++a)
            line(std::string(letters[a]) + " Stop Position: " + num(axes[size_t(a)].stop));
        for (int a = 0; a < 3; ++a)
            line(std::string(letters[a]) + " Increment size: " + num(axes[size_t(a)].increment));
        for (int a = 0; a < 3; ++a)
            line(std::string(letters[a]) +
                 " Expansion Coefficient: " + fw::Format("%g", axes[size_t(a)].expansion));
        line("W Expansion Coefficient: " + fw::Format("%g", wExpansion));
        line("");
        line("BaseAngs:\t0.000000\t0.000000\t0.000000");
        // The deflection table appears only for run type 1. Each key is followed by k+0.1 through
        // k+0.5, e.g. DATA_ROLL 2.1 2.2 2.3 2.4 2.5.
        if (runType == 1) {
            line("Standard Deflections:");
            const char* const keys[5] = {"DATA_LINEAR", "DATA_STR_VER", "DATA_ROLL", "DATA_PITCH",
                                         "DATA_YAW"};
            for (int k = 0; k < 5; ++k)
                line(fw::Format("%s %g %g %g %g %g", keys[k], k + 0.1, k + 0.2, k + 0.3, k + 0.4, k + 0.5));
        }
        line("Optics offsets file name: C:\\ZIR\\OPTICS.OFS");
        const char* const sections[3] = {
            "Linear Optics Offsets (mm):", "Horizontal Straightness Optics Offsets (mm)",
            "Vertical Straightness Optics Offsets (mm):"};
        for (int t = 0; t < 3; ++t) {
            line(sections[t]);
            line("Direction\tX\tY\tZ");
            for (int a = 0; a < 4; ++a)
                line(fw::Format("%s Axis:\t%f\t%f\t%f", letters[a], offsets[t][a][0], offsets[t][a][1],
                                offsets[t][a][2]));
        }
        line("Roll arm calculation: 0");
        line("Order of errors to measure: 0 1 2 3 4 5");
        line("Error Measurement Status");
        line("\tLi\tHs\tVs\tRo\tPi\tYa");
        for (int a = 0; a < 4; ++a) {
            const auto& st = axes[size_t(a)].status;
            line(fw::Format("%s\t%i\t%i\t%i\t%i\t%i\t%i", letters[a], st[0], st[1], st[2], st[3], st[4],
                            st[5]));
        }
        // The D axis (3) gets a raw data block only when the deflection axis is not 4 and the run
        // type is not 1; otherwise the blocks stop at Z.
        const int last = deflectionAxis != 4 && runType != 1 ? 3 : 2;
        for (int a = 0; a <= last; ++a) {
            const Axis& axis = axes[size_t(a)];
            line("");
            line(fw::Format("Raw data for %i axis. (0 = X,1 = Y,2 = Z,3 = D)", a));
            line("CMM Start positions:");
            for (int t = 0; t < 6; ++t) {
                // Only the fourth of the six start lines, data type 3, takes rollX and rollY when
                // hasRollStart is set; Z is always startZ.
                const bool roll = t == 3 && axis.hasRollStart;
                line(fw::Format("X = %f  Y = %f  Z = %f", roll ? axis.rollX : axis.startX,
                                roll ? axis.rollY : axis.startY, axis.startZ));
            }
            line("Environment:");
            for (int t = 0; t < 6; ++t)
                line("Start Temp. = 20.100  End Temp. = 20.200  CMM Temp. = 20.300");
            // An axis with any nonzero status flag counts as measured. An unmeasured axis ends
            // after its environment lines, without the blank line that closes a measured block.
            bool measured = false;
            for (int v : axis.status)
                measured = measured || v != 0;
            if (!measured)
                continue;
            line("Linear data");
            line("Nominal / Measured  HStr  VStr  Roll  Pitch  Yaw");
            for (const Pair& pr : axis.pairs) {
                line(fw::Format("%.4f", pr.p));
                line(fw::Format("%.6f %.7f %.7f %.9f %.9f %.9f", pr.m, pr.h, pr.v, pr.r, pr.t, pr.y));
            }
            line("");
        }
        return s;
    }
};

} // namespace zir
