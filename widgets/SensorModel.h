#pragma once

#include "widgets/Rgb.h"

#include <string>

// What a sensor gauge shows (one measured quantity of a laser monitor or a data-collection pane):
// the settings and readings with their start values, and for every setter which parts of the
// gauge must be drawn again. The window paints what this says.
class CSensorModel {
public:
    // Sensor style bits.
    enum Style : unsigned { kReadingOnly = 1, kIntensityBar = 2, kStabilityBar = 4, kRangeBar = 8 };
    // Parts of the gauge a setter asks to draw again.
    enum Part : unsigned {
        kNothing = 0,
        kTitlePart = 1,
        kRangePart = 2,
        kStabilityPart = 4,      // the whole bar: frame, fill and target
        kStabilityInnerPart = 8, // fill and target only
        kIntensityPart = 16,
        kReadingPart = 32,
        kEverything = 0xFF,
    };

    // Each setter answers the parts to draw again (kNothing for the setters that only store).
    unsigned SetSensorStyle(unsigned bits);
    unsigned SetTitle(const std::string& title, const std::string& unit);
    unsigned SetRange(double minimum, double maximum, bool rangeCheck);
    unsigned SetStabilityBar(double minimum, double maximum);
    unsigned SetIntensityBar(unsigned first, unsigned second, unsigned third);
    unsigned SetIntensityColor(Rgb first, Rgb second, Rgb third);
    unsigned SetAccuracy(unsigned readingDecimals, unsigned rangeDecimals);
    unsigned SetReading(double value, bool valid);
    unsigned SetStability(double value);
    unsigned SetIntensity(int percent);
    unsigned SetErrorText(const std::string& text);
    unsigned HideStabilityTarget();
    unsigned SetDataHiding(bool on, double value);
    unsigned SetBkColor(Rgb colour);
    unsigned SetControlsColor(Rgb colour);
    unsigned SetRangeColor(Rgb inside, Rgb outside);
    unsigned SetStabilityWndColor(Rgb colour);

    // The text the reading area shows now and its colour.
    std::string ReadingText() const;
    Rgb ReadingColor() const;
    // The window tells which text it drew into the reading area.
    void NoteReadingShown(const std::string& text) { m_shownText = text; }

    bool MarkerShown() const { return !ReadingHidden(); }
    bool TargetShown() const;
    std::string RangeMinText() const;
    std::string RangeMaxText() const;

    unsigned Style() const { return m_style; }
    const std::string& Title() const { return m_title; }
    const std::string& Unit() const { return m_unit; }
    double Reading() const { return m_reading; }
    double RangeMin() const { return m_rangeMin; }
    double RangeMax() const { return m_rangeMax; }
    bool RangeCheck() const { return m_rangeCheck; }
    double StabilityMin() const { return m_stabilityMin; }
    double StabilityMax() const { return m_stabilityMax; }
    double Stability() const { return m_stability; }
    int Intensity() const { return m_intensity; }
    unsigned ReadingDecimals() const { return m_readingDecimals; }
    unsigned RangeDecimals() const { return m_rangeDecimals; }
    int FontSize() const { return m_fontSize; }
    Rgb BkColor() const { return m_bkColor; }
    Rgb ControlsColor() const { return m_controlsColor; }
    Rgb StabilityColor() const { return m_stabilityColor; }

    static constexpr Rgb kErrorTextColor{192, 192, 192};

private:
    bool ReadingHidden() const { return m_dataHiding && m_reading == m_hidingValue; }
    bool ShownTextIsNonZero() const;
    // Whether the reading area changed since it was last drawn.
    bool ReadingChanged() const;

    unsigned m_style = kReadingOnly;
    Rgb m_bkColor{0, 0, 0};
    Rgb m_controlsColor{0, 192, 0};
    Rgb m_insideColor{0, 255, 0};
    Rgb m_outsideColor{255, 255, 0};
    Rgb m_intensityColors[3] = {{255, 0, 0}, {0, 255, 255}, {0, 255, 0}};
    Rgb m_stabilityColor{0, 100, 0};
    unsigned m_readingDecimals = 4;
    bool m_valid = true;
    double m_previousReading = 1.0;
    double m_reading = 0.0;
    double m_stabilityMin = -1.0;
    double m_stabilityMax = 1.0;
    double m_previousStability = 1.0;
    double m_stability = 0.0;
    unsigned m_rangeDecimals = 2;
    bool m_rangeCheck = true;
    double m_rangeMin = -1.0;
    double m_rangeMax = 1.0;
    unsigned m_intensityThresholds[3] = {40, 60, 80};
    int m_previousIntensity = 100;
    int m_intensity = 0;
    int m_fontSize = 8;
    double m_hidingValue = -1.0;
    bool m_dataHiding = false;
    bool m_targetHidden = false;
    std::string m_title;
    std::string m_unit;
    std::string m_shownText;
    std::string m_previousError;
    std::string m_error;
};
