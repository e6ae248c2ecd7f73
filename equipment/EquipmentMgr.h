#pragma once

#include "equipment/DriverFactory.h"
#include "equipment/EquipmentTypes.h"

#include <array>
#include <memory>
#include <string>

class CCMMCtrl;
class CDeviceLogs;
class CEquipmentUi;
class CLaser1D;
class CLaser6D;
class CLevelCtrl;

namespace fw {
struct AppContext;
}

// The measuring equipment of the running program: one slot per equipment category (CMM
// controller, 1-D laser, 6-D laser, electronic level). It creates the driver of an equipment
// type, connects and initialises it, resets, disconnects and deletes it, remembers the port of
// each connected type, reconnects at start-up every type whose port is stored in the settings,
// and writes the CMM's and the level's error lists to "CmmSession.log" in the log folder. The
// rest of the program reaches a device only through the four slots.
//
// Failures never throw: they go into the error text, fetched once with GetLatestErrors; the
// status text of the device last operated on is fetched once with GetLatestStatus. The operator
// is reached through fw::Context().prompt for message boxes and through CEquipmentUi for the
// status bar, the file dialog and the Equipment Manager dialog. The settings are the application
// context's CAppData. User-interface thread only.
class CEquipmentMgr {
public:
    // The 6-D laser slot is filled here when the factory has its driver, and stays filled until
    // the manager is deleted.
    explicit CEquipmentMgr(CDriverFactory factory);
    // With the drivers built into the program.
    CEquipmentMgr();
    // Disconnects every connected driver (writing the CMM's and the level's error lists to the
    // session log first) and deletes it.
    ~CEquipmentMgr();
    CEquipmentMgr(const CEquipmentMgr&) = delete;
    CEquipmentMgr& operator=(const CEquipmentMgr&) = delete;

    // The windows' side; null (the start) means none.
    void SetUserInterface(CEquipmentUi* ui) { m_ui = ui; }

    // Makes this the application's manager: context.equipment, and the context's laser questions:
    // is6dLaserConnected (a 6-D laser exists and is connected), is6dLaserAlive and is1dLaserAlive
    // (the laser in the slot is connected and initialised; the 6-D laser also asks its device).
    // The questions look up the context's manager each time they are asked, so they answer no once
    // it is deleted (the destructor takes itself out of fw::Context()).
    void InstallInto(fw::AppContext& context);

    // The drivers this manager creates (the Equipment Manager dialog makes a temporary driver of a
    // type that is not connected, for the texts it shows).
    const CDriverFactory& GetDriverFactory() const { return m_factory; }

    CCMMCtrl* GetCMMCtrl() const { return m_cmm.get(); }
    CLaser1D* GetLaser1D() const { return m_laser1D.get(); }
    CLaser6D* GetLaser6D() const { return m_laser6D.get(); }
    CLevelCtrl* GetLevelCtrl() const { return m_level.get(); }

    // The types in start-up order (type 3 is never visited): GetFirstEquipType gives 1, each
    // GetNextEquipType the type after the current one, 0 at the end.
    int GetFirstEquipType();
    int GetNextEquipType();

    static enHWConnection GetHWConnection(int type);
    // Sets category to the type's slot; 1 when that slot holds a driver of this type, else 0.
    int GetEquipCategory(int type, enEquipCategory& category) const;
    // The type of the driver in the category's slot, 0 when it is empty.
    void GetEquipType(enEquipCategory category, int& type) const;
    // The port the type is connected on when its slot holds this type and the driver is
    // connected, else 0.
    unsigned IsConnected(int type) const;
    // 1 when a CMM is connected together with a 6-D laser, a 1-D laser or a level.
    int IsCmmLaserConnected() const;
    // The system error code of opening "COM<port>": 0 when it is free (it is closed again at
    // once), 2 when the port does not exist, 5 when it is in use (also by a device connected here
    // whose library holds the port itself), 6 when it cannot be set up,
    // 995 when opening was aborted, 31 for any other failure, whose system text comes back in
    // systemText.
    unsigned IsCommPortFree(unsigned port, std::string* systemText = nullptr) const;

    // Creates the type's driver in its slot (first disconnecting and deleting the driver there),
    // connects and initialises it on the port (1..10); 1 on success, 0 with the reason in the
    // error text.
    int InitializeEquipment(int type, unsigned port);
    // Disconnects the type's driver and (but the 6-D laser) deletes it; 1 also when its slot does
    // not hold this type.
    int Disconnect(int type);
    // Resets the type's device; 0 when its slot does not hold this type or the reset fails.
    int ResetEquipment(int type);
    // The start-up reconnection of every type whose port is stored; a type that fails is told to
    // the operator and its stored port cleared, and the Equipment Manager dialog then opens once.
    void Initialize();

    // The texts, each handed out once.
    std::string GetLatestErrors();
    std::string GetLatestStatus();

    // The port stored in the settings for reconnection at start-up (0: none).
    static unsigned GetStoredPort(int type);
    static void SetStoredPort(int type, unsigned port);

    // The file the CMM's and the level's error lists are appended to.
    static std::string SessionLogPath();

private:
    static constexpr size_t kTypeCount = EQUIP_TYPE_LAST + 1;

    // The slot of the type's category holds a driver created for this type.
    bool SlotHolds(int type) const;
    bool DriverConnected(enEquipCategory category) const;
    // Disconnects (when connected) and deletes the driver of a slot and forgets its port; the
    // CMM's and the level's error lists go to the session log first.
    void ReleaseSlot(enEquipCategory category);
    // Appends the list to the session log and, once it is written, empties it.
    static void WriteSessionLog(CDeviceLogs& logs);

    int InitializeCmm(int type, unsigned port);
    int InitializeLaser1D(int type, unsigned port);
    int InitializeLaser6D(int type, unsigned port);
    int InitializeLevel(int type, unsigned port);
    // The 6-D laser's initialisation, asking for another configuration file while the laser
    // says its file does not match; false when it failed (the reason in the error text).
    bool InitializeLaser6DWithConfig();
    // A CMM or level that is connected but not ready: the status goes to the status bar and a
    // text naming the device to the error text.
    int ReportNotReady(int type);

    void AppendError(const std::string& text);
    // The text of a failing driver, or a text naming the device and what failed when the driver
    // gave none.
    void AppendDriverError(int type, const std::string& driverText, const char* failed);
    // The same, replacing the error text.
    void SetDriverError(int type, const std::string& driverText, const char* failed);
    void SetStatus(const std::string& text);
    void ShowStatus(int type);
    void ForgetPort(int type) { m_port[size_t(type)] = 0; }

    // Start-up: the box for a type that could not be reconnected on its stored port; false when
    // the type reconnected.
    bool ReconnectStored(int type, unsigned port);

    CDriverFactory m_factory;
    CEquipmentUi* m_ui = nullptr;

    int m_errorFlag = 0;
    int m_statusFlag = 0;
    std::array<unsigned, kTypeCount> m_port{};
    int m_iterator = 0;
    std::string m_errorText;
    std::string m_statusText;

    std::unique_ptr<CLaser1D> m_laser1D;
    std::unique_ptr<CLaser6D> m_laser6D;
    std::unique_ptr<CCMMCtrl> m_cmm;
    std::unique_ptr<CLevelCtrl> m_level;
    // The type each slot's driver was created for (indexed by the category), 0 when empty.
    std::array<int, 5> m_slotType{};
};
