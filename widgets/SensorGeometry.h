#pragma once

#include "widgets/PixelRect.h"
#include "widgets/TextMeasure.h"

#include <string>

// Where a sensor gauge draws its parts: title and unit on top, the range bar under them, the
// reading in the middle, the stability and intensity bars at the bottom, and where the range
// marker and the stability target sit on their bars.
class CSensorGeometry {
public:
    struct Layout {
        PixelRect title;
        PixelRect unit;
        PixelRect reading;
        PixelRect stability;
        PixelRect range;
        PixelRect intensity;
        PixelRect intensityText;
    };

    // The layout of a client area of width x height for the sensor style bits (2 intensity bar,
    // 4 stability bar, 8 range bar); the range texts are measured in the small font.
    static Layout Compute(int width, int height, unsigned style, const TextMeasure& titleFont,
                          const TextMeasure& smallFont, const std::string& minText,
                          const std::string& maxText);

    // Left edge of the range marker: pinned to the ends outside minimum..maximum.
    static int MarkerX(const PixelRect& bar, int markerWidth, double value, double minimum, double maximum);
    // Left edge of the stability target for a value inside minimum..maximum (minimum < maximum).
    static int TargetX(const PixelRect& bar, int targetWidth, double value, double minimum, double maximum);

    // The text whose width the intensity figure is given.
    static constexpr const char* kIntensityTextSample = " 100% ";
};
