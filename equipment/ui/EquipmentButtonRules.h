#pragma once

#include <string>

class CEquipmentMgr;

// The state of the Equipment Manager's port and button row for the selected equipment type
// (0: a category or nothing selected).
class CEquipmentButtonRules {
public:
    struct State {
        std::string portLabel;
        std::string portText;
        bool portEnabled = false;
        std::string connectText;
        bool connectEnabled = false;
        bool startupChecked = false;
        bool startupEnabled = false;
        bool resetEnabled = false;
    };
    static State Of(const CEquipmentMgr& mgr, int type);
    // The text a port box shows before the operator picked a serial port.
    static constexpr const char* kSelectPort = "  <Select>";
};
