#pragma once

#include "instruments/levels/LevelSerial.h"

// The Wyler electronic level ("Wyler Protocol [RS232]") in differential mode: "P" asks for the
// current reading, which comes as "counter channel value"; the counter moves on with each new
// measurement, so the driver asks again until it sees a counter it has not seen before.
class CLevelWyler : public CLevelSerial {
public:
    CLevelWyler();

    int Initialize() override;
    std::string GetSystemInfo() override;

protected:
    Settings PortSettings() const override;
    void OnConnected() override;
    int ReadLevel(double& reading) override;

private:
    // Counter of the last reading taken; -1 before the first.
    int m_lastCounter = -1;
};
