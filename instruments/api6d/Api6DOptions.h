#pragma once

// The bits of the 6-D laser's options word that the driver changes: each setting clears its "off"
// bits and sets its "on" bits.
namespace api6d {

struct OptionChange {
    int off;
    int on;
};

inline constexpr OptionChange kUnitsMetric = {0x100 | 0x1000 | 0x2000 | 0x20000 | 0x8000,
                                              0x200 | 0x800 | 0x4000 | 0x40000 | 0x10000};
inline constexpr OptionChange kUnitsInch = {kUnitsMetric.on, kUnitsMetric.off};
inline constexpr OptionChange kEnvAutomatic = {0x2 | 0x1000000 | 0x8 | 0x10, 0x1 | 0x800000 | 0x8 | 0x10};
inline constexpr OptionChange kEnvManual = {0x1 | 0x800000 | 0x4 | 0x10 | 0x2000000 | 0x8000000,
                                            0x2 | 0x1000000 | 0x8 | 0x10 | 0x2000000 | 0x8000000};
inline constexpr OptionChange kFilterNone = {0x80000, 0x100000};
inline constexpr OptionChange kFilterAveraging = {0x100000, 0x80000};
inline constexpr OptionChange kModeLinear = {0x40, 0x80};
inline constexpr OptionChange kModeVelocity = {0x80, 0x40};

// The bits that tell the two environment modes apart: the ones the other mode turns off.
inline constexpr int kEnvAutomaticMark = 0x1 | 0x800000;
inline constexpr int kEnvManualMark = 0x2 | 0x1000000;

constexpr int Apply(int options, OptionChange change) {
    return (options & ~change.off) | change.on;
}

constexpr bool AllSet(int options, int bits) {
    return (options & bits) == bits;
}

} // namespace api6d
