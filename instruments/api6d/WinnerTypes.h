#pragma once

// The records and entry points of the 6-D laser's own programming library as this program uses
// it. The library is a shared object of its own (loaded by CWinnerLibrary); everything that
// crosses into it is plain data, so a library built apart from this program can take its place.

class CSimMgrLMS;

// The environment the laser compensates its readings for, handed over by value in this order.
struct tagWinnerEnvironment {
    int options = 0x14AD4A99; // the options word: units, environment, filter and mode bits
    float deadPath = 0.0f;
    float airTemperature = 20.0f;
    float materialTemperature[3] = {20.0f, 0.0f, 0.0f};
    float airPressure = 760.0f;
    float humidity = 50.0f;
    float expansionCoefficient = 10.0f;
    int slidingWindow = 350;
};

// What the library keeps of a loaded ".cnf" configuration.
struct tagWinnerConfig {
    char serialNumber[40] = {};
    char calibrationDate[40] = {}; // "mm/dd/yyyy"
};

// One reading of the laser: status, distance, angles, straightness, signals, weather, ranges.
inline constexpr int kWinnerSensorCount = 24;
// The sensor mask of a full reading.
inline constexpr unsigned kWinnerAllSensors = 0xFFFFFF;
// Texts the library gives are copied into buffers of this size.
inline constexpr int kWinnerTextSize = 40;

// The library's one entry point besides its registration: a new device manager, which the
// caller gives back with CSimMgrLMS::Destroy. Null when the library cannot make one.
extern "C" {
using WinnerCreateManagerFn = CSimMgrLMS* (*)();
}
inline constexpr const char* kWinnerCreateManager = "WinnerCreateManager";
