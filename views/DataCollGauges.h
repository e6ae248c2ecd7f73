#pragma once

#include "widgets/PixelRect.h"

#include <array>
#include <string>

class CAxisData;
class CStepData;

// What the gauges of the data-collection panes show, without a window: title, unit, the factor
// from the stored unit to the shown one, the no-value reading the gauge hides and the half width
// of the stability bar; the gauges' places in the pane; the pane height rule.
class CDataCollGauges {
public:
    static constexpr int kFirst6dGaugeId = 109;
    static constexpr unsigned kDefaultPaneHeight = 80;

    struct Row {
        std::string title; // the type text and " Error"
        std::string unit;
        double factor = 1.0;
        double hiding = 0.0;
        double barHalf = 0.0; // the bar runs from -barHalf to +barHalf
    };

    // The error type a data-type mask shows: the highest set bit wins; -1 for none.
    static int TypeOfMask(unsigned mask);
    // The lowest set bit of a mask, 0 for none.
    static unsigned LowestBit(unsigned mask);
    // The 1-D pane's gauge for one data-type bit of the axis.
    static Row Row1d(unsigned bit, const CAxisData& axis);
    // The 1-D reading of a step: the value of each set bit in turn, so the highest bit's stays.
    static double Reading1d(unsigned mask, const CStepData& step);
    // The 6-D gauge of error type 0..5; roll with the roll factor and type text given.
    static Row Row6d(int type, const CAxisData& axis, double rollFactor, const std::string& rollText);
    static double Reading6d(int type, const CStepData& step, double rollFactor);
    // The six gauges at the start of a 6-D run. The axis's roll method sets the roll factor and
    // type text (another method keeps them); with roll from straightness either the roll gauge or,
    // when only roll is measured, the five others stay blank.
    struct Start6d {
        std::array<Row, 6> rows;
        std::array<bool, 6> blanked{};
    };
    static Start6d StartOf6d(const CAxisData& axis, double& rollFactor, std::string& rollText);
    // The stability bit of 6-D gauge 0..5.
    static unsigned StabilityBit(int type);

    // The gauge of the 1-D pane and the six of the 6-D pane in a client area of cx by cy.
    static PixelRect Layout1d(int cx, int cy);
    static std::array<PixelRect, 6> Layout6d(int cx, int cy);
    // The stored gauge-row height as the panes open with it: below 80 or from 200 on it is 80.
    static unsigned PaneHeight(unsigned stored);
};
