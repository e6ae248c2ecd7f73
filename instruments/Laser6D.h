#pragma once

#include "instruments/Laser.h"

// A laser system that measures all six errors of a step at once: the distance along the beam,
// three angles and two straightness values, polled or recorded at high speed by the device.
class CLaser6D : public CLaser {
public:
    ~CLaser6D() override;

    // The sensor's value, signal and range from the last capture; -1 for an unknown sensor.
    virtual int GetSensor(enSensorType sensor, tagSENSOR& reading) = 0;
    // Starts the high-speed recording task; -115 when it is busy, -113 when setting it up fails.
    virtual int StartRecTask(unsigned timerPeriod, unsigned records) = 0;
    virtual enTaskStatus RecTaskStatus() = 0;
    // Size of the device's sliding averaging window, 0..1000; -107 outside.
    virtual int SetSlidWndSize(unsigned size) = 0;
};
