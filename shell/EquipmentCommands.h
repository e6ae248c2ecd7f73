#pragma once

#include "framework/qt/CommandTarget.h"

#include <functional>

class CCMMCtrl;
class CEquipmentMgr;
class CEquipmentUi;
class QWidget;

// The application's equipment commands: the Equipment Manager, zeroing the lasers' counters,
// resetting the 1-D laser and the CMM controller. Each is enabled only while its device can do it.
class CEquipmentCommands : public fw::qt::CommandTarget {
public:
    // Whether a run is collecting data.
    using RunCollecting = std::function<bool()>;

    CEquipmentCommands(CEquipmentMgr& mgr, CEquipmentUi* ui, QWidget* owner, RunCollecting collecting = {})
        : m_mgr(mgr), m_ui(ui), m_owner(owner), m_collecting(std::move(collecting)) {}

    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;

private:
    // Clears the emergency stop (asking the operator to release it) and homes every axis.
    static void Home(CCMMCtrl& cmm);

    CEquipmentMgr& m_mgr;
    CEquipmentUi* m_ui;
    QWidget* m_owner;
    RunCollecting m_collecting;
    // What the controller last said of homing, shown while a run collects.
    bool m_homed = false;
};
