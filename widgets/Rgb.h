#pragma once

// A colour as the controls keep it: red, green and blue, 0..255 each.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};
