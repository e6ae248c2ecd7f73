#pragma once

#include "framework/qt/CommandTarget.h"

class CEquipmentMgr;
class COrvaneDoc;
class QWidget;

// The Tools commands that open a dialog on a device or lend one to another program: moving the
// CMM by hand, the terminal program on the CMM's port and the straightness indicator against the
// laser. Each is enabled only while its device can do it.
class CToolsCommands : public fw::qt::CommandTarget {
public:
    CToolsCommands(CEquipmentMgr& mgr, COrvaneDoc& doc, QWidget* owner)
        : m_mgr(mgr), m_doc(doc), m_owner(owner) {}

    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;

private:
    void OnMove();
    void OnDirectComm();
    void OnStrIndLaser();

    CEquipmentMgr& m_mgr;
    COrvaneDoc& m_doc;
    QWidget* m_owner;
};
