#pragma once

#include "widgets/PixelRect.h"
#include "widgets/Rgb.h"

#include <cstdint>

// Device-unit geometry of a graph: points and text extents as the painting code and the layout
// computations share them; rectangles and colours are the window layer's PixelRect and Rgb.
struct GraphPoint {
    int x = 0;
    int y = 0;
    bool operator==(const GraphPoint&) const = default;
};

struct GraphSize {
    int cx = 0;
    int cy = 0;
};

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
