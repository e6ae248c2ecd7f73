#pragma once

class CEquipmentMgr;
class CMainFrame;

// Registers the 6-D laser monitor for its view command; the alignment's end goes on to the frame.
void RegisterLaser6DView(CMainFrame& frame, CEquipmentMgr* equipment);
