#pragma once

// A rectangle in client pixels, kept as left, top, right and bottom edges (right and bottom lie
// just outside), the way the gauges and logs lay out their areas.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
