#pragma once

#include <cstdint>

// Device-unit geometry of a graph: rectangles, points and text extents as the painting code and
// the layout computations share them.
struct GraphRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct GraphPoint {
    int x = 0;
    int y = 0;
    bool operator==(const GraphPoint&) const = default;
};

struct GraphSize {
    int cx = 0;
    int cy = 0;
};

// An 0xRRGGBB colour.
using GraphColour = uint32_t;
constexpr GraphColour GraphRgb(unsigned r, unsigned g, unsigned b) {
    return (r << 16) | (g << 8) | b;
}

// The fonts of a graph, each made from one record at its own size.
enum class GraphFont { kTitle, kAxisTitle, kTickLabel, kLegend };

// Marker shapes drawn at data points.
enum enMarker : int32_t {
    MK_DIAGONAL_CROSS = 0,
    MK_CIRCLE = 1,
    MK_TRIANGLE_DOWN = 2,
    MK_UPRIGHT_CROSS = 3,
    MK_SQUARE = 4,
    MK_DIAMOND = 5,
};

// Horizontal and vertical alignment codes of DrawString.
enum GraphAlign : int { GA_LEFT = 0, GA_TOP = 0, GA_RIGHT = 2, GA_CENTRE = 6, GA_MIDDLE = 6, GA_BOTTOM = 8 };
