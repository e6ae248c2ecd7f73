#pragma once

#include "instruments/levels/LevelSerial.h"

// The Federal electronic level ("Federal Protocol [RS232]"): "?" asks for one reading, "S" for
// its set-up, which must be radians in A-B (differential) mode, "V" for its version.
class CLevelFederal : public CLevelSerial {
public:
    CLevelFederal();

    int Initialize() override;
    std::string GetSystemInfo() override;

protected:
    Settings PortSettings() const override;
    int ReadLevel(double& reading) override;
};
