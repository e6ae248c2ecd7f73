#pragma once

class CEquipmentMgr;
class CMainFrame;

// Registers the 1-D laser monitor for its view command, tied to the frame's status bar, message
// routing and 1-D wizard page.
void RegisterLaser1DView(CMainFrame& frame, CEquipmentMgr* equipment);
