#pragma once

#include "framework/qt/CommandTarget.h"

class CCMMCtrl;
class CEquipmentMgr;
class CEquipmentUi;
class QWidget;

// The application's equipment commands: the Equipment Manager, zeroing the lasers' counters,
// resetting the 1-D laser and the CMM controller. Each is enabled only while its device can do it.
class CEquipmentCommands : public fw::qt::CommandTarget {
public:
    CEquipmentCommands(CEquipmentMgr& mgr, CEquipmentUi* ui, QWidget* owner)
        : m_mgr(mgr), m_ui(ui), m_owner(owner) {}

    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;

private:
    // Clears the emergency stop (asking the operator to release it) and homes every axis.
    static void Home(CCMMCtrl& cmm);

    CEquipmentMgr& m_mgr;
    CEquipmentUi* m_ui;
    QWidget* m_owner;
};
