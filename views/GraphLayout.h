#pragma once

#include "views/GraphGeometry.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// What a 2-D plot computes before it paints: the data range, the spacings and decimals of ticks
// and grid lines, the titles, the margins that the texts need, the plot rectangle and the mapping
// of data to device units. The widget only paints what this says.
class CGraphLayout {
public:
    // The extent of a text in one of the graph's fonts at a weight (400 normal, 700 bold).
    using Measure = std::function<GraphSize(GraphFont font, int weight, const std::string& text)>;

    struct Tick {
        double value = 0.0;
        std::string label;
    };

    // Beyond this a pixel coordinate is not drawn: no screen or page is that large, and the
    // conversion to int stays defined.
    static constexpr double kMaxPixel = 1.0e7;

    // 1 when xMin < xMax and yMin < yMax; otherwise 0 and the range stays.
    int SetRange(double xMin, double yMin, double xMax, double yMax);
    void GetRange(double& xMin, double& yMin, double& xMax, double& yMax) const;
    double XMin() const { return m_xMin; }
    double XMax() const { return m_xMax; }
    double YMin() const { return m_yMin; }
    double YMax() const { return m_yMax; }

    void SetTicksSpacingX(double spacing) { m_xTick = spacing; }
    void SetTicksSpacingY(double spacing) { m_yTick = spacing; }
    void SetGridTicksSpacingX(double spacing) { m_xGrid = spacing; }
    void SetGridTicksSpacingY(double spacing) { m_yGrid = spacing; }
    double TicksSpacingX() const { return m_xTick; }
    double TicksSpacingY() const { return m_yTick; }
    double GridSpacingX() const { return m_xGrid; }
    double GridSpacingY() const { return m_yGrid; }
    void SetXDecimal(int decimals) { m_xDecimals = decimals; }
    void SetYDecimal(int decimals) { m_yDecimals = decimals; }
    void SetTitle(const std::string& title) { m_title = title; }
    void SetTitleAxisX(const std::string& title) { m_xTitle = title; }
    void SetTitleAxisY(const std::string& title) { m_yTitle = title; }
    const std::string& Title() const { return m_title; }
    const std::string& TitleAxisX() const { return m_xTitle; }
    const std::string& TitleAxisY() const { return m_yTitle; }
    // Face name (at most 31 characters are kept) and the sizes in points.
    void SetFont(const std::string& face, int title, int axisTitle, int tickLabel, int legend);
    const std::string& FontFace() const { return m_face; }
    int FontPoints(GraphFont font) const;

    void ShowLegend(bool on) { m_legend = on; }
    void ShowGrid(bool on) { m_grid = on; }
    void ShowTicks(bool on) { m_ticks = on; }
    void ShowZeroLines(bool on) { m_zeroLines = on; }
    void ShowFrame(bool on) { m_frame = on; }
    bool LegendShown() const { return m_legend; }
    bool TicksShown() const { return m_ticks; }
    bool FrameShown() const { return m_frame; }
    int Spacing() const { return m_spacing; }
    int TickLength() const { return m_tickLength; }

    // "%.f" .. "%.6f" by decimals; a value that rounds to zero never reads "-0".
    static std::string FormatString(int decimals, double value);

    // Margins from the text extents; the plot rectangle is the drawing rectangle less them.
    void RecalcRects(const PixelRect& drawing, const Measure& measure);
    const PixelRect& PlotRect() const { return m_plot; }
    const PixelRect& DrawingRect() const { return m_drawing; }
    void SetPlotRect(const PixelRect& plot) { m_plot = plot; }

    // Truncated toward zero; a value off every scale is held at kMaxPixel.
    int DataToPixelX(double x) const;
    int DataToPixelY(double y) const;
    GraphPoint DataToPixel(double x, double y) const;
    // The mapping of data to device units as it stands, for a curve that maps each of its steps:
    // a copy of the numbers it needs, so the loop keeps them at hand.
    struct PixelMap {
        double left = 0.0;
        double bottom = 0.0;
        double xMin = 0.0;
        double yMin = 0.0;
        double xRange = 1.0;
        double yRange = 1.0;
        double width = 0.0;
        double height = 0.0;
        double X(double x) const { return left + (x - xMin) / xRange * width; }
        double Y(double y) const { return bottom - (y - yMin) / yRange * height; }
        // False for a point that must not be drawn: not finite, or beyond kMaxPixel.
        static bool Point(double px, double py, GraphPoint& out) {
            if (!std::isfinite(px) || !std::isfinite(py) || std::fabs(px) > kMaxPixel ||
                std::fabs(py) > kMaxPixel)
                return false;
            out = {static_cast<int>(px), static_cast<int>(py)};
            return true;
        }
        bool ToPixel(double x, double y, GraphPoint& out) const { return Point(X(x), Y(y), out); }
        bool operator==(const PixelMap&) const = default;
    };
    PixelMap Mapping() const {
        return {
            double(m_plot.left),    double(m_plot.bottom),  m_xMin, m_yMin, m_xMax - m_xMin, m_yMax - m_yMin,
            double(m_plot.Width()), double(m_plot.Height())};
    }
    bool ToPixel(double x, double y, GraphPoint& out) const { return Mapping().ToPixel(x, y, out); }

    // Where the grid lines and the ticks fall (data values), as the painter draws them.
    std::vector<double> GridLinesX() const;
    std::vector<double> GridLinesY() const;
    std::vector<Tick> TicksX() const;
    std::vector<Tick> TicksY() const;

    // The top-left corner of a text of the extent drawn at (x, y) with the angle (degrees) and the
    // alignment codes; codes outside the table count as left and bottom.
    static GraphPoint StringOrigin(int x, int y, double angle, int hAlign, int vAlign, GraphSize extent);
    // The box of a marker at a point: a tenth of an inch wide and high.
    static PixelRect MarkerBox(GraphPoint at, int dpiX, int dpiY);
    // A font size in points at a device resolution, as a positive pixel height.
    static int FontPixels(int points, int dpi);

    bool operator==(const CGraphLayout&) const = default;

private:
    static int PixelOf(double v);
    bool GridOn() const;
    // Values a, a + step, ... below (or up to) the end; none when the count reaches cap.
    static std::vector<double> Steps(double min, double max, double step, bool inclusive, bool needOne);

    double m_xMin = -100.0;
    double m_yMin = -100.0;
    double m_xMax = 100.0;
    double m_yMax = 100.0;
    std::string m_face = "Ariel";
    bool m_legend = false;
    bool m_grid = true;
    bool m_ticks = true;
    bool m_zeroLines = true;
    bool m_frame = true;
    int m_xDecimals = 0;
    int m_yDecimals = 0;
    int m_titlePoints = 14;
    int m_axisTitlePoints = 11;
    int m_tickPoints = 8;
    int m_legendPoints = 8;
    int m_spacing = 3;
    int m_tickLength = 6;
    double m_xTick = 10.0;
    double m_yTick = 10.0;
    double m_xGrid = 10.0;
    double m_yGrid = 10.0;
    std::string m_title;
    std::string m_xTitle;
    std::string m_yTitle;
    PixelRect m_plot;
    PixelRect m_drawing;
};
