#pragma once

#include <cstdint>
#include <string>

// What the four status bytes of the PC10 card say about the laser head, the EC10 unit and the
// display settings: a code and a text for each.
struct PC10Status {
    int ml10Status = 0; // 1..9
    int ec10Status = 0; // 2..4
    int ec10Mode = 0;   // 1 automatic, 2 manual, 3 none
    int measMode = 0;   // 1 linear, 2 angle, 3 velocity, 4 short, 5 long straightness
    int units = 0;      // 1 metric, 2 inch
    int dirSense = 0;   // 1 positive, 2 negative
    int avgMode = 0;    // 1 none, 2 long, 3 short
    std::string ml10Text, ec10Text, ec10ModeText, measModeText, unitSystemText, unitText, dirText, avgText;

    // Bytes in reply order, bits counted from the least significant.
    static PC10Status Decode(const uint8_t bytes[4]);
    // Bit <bit> of <byte>, counted from the least significant.
    static bool Bit(uint8_t byte, int bit) { return (byte >> bit) & 1; }
};
