/*
 * Owns one driver for each equipment slot (CMM, 1-D laser, 6-D laser and level), gets them from a
 * CDriverFactory, and connects, resets and disconnects them. Outcomes are reported as error and
 * status texts. m_slotType records which type each slot holds, and m_port records the port of each
 * connected type. SlotHolds and IsConnected need both of these to agree with a live driver. At
 * start-up, Initialize walks kStartOrder and reconnects every type that has a stored port, probing
 * serial ports first. Error and status texts collect with flags, so GetLatestErrors and
 * GetLatestStatus hand each new text out once. The 6-D laser is made in the constructor and kept
 * for the manager's whole life, while the other slots are released and recreated on each connect.
 */
#include "equipment/EquipmentMgr.h"

#include "app/AppData.h"
#include "cmm/CMMCtrl.h"
#include "devices/serial/Win32Port.h"
#include "equipment/BuiltInDrivers.h"
#include "equipment/EquipmentUi.h"
#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringTable.h"
#include "instruments/ResultCodes.h"
#include "resources/StringIds.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

// The start-up order; type 3 is not in it.
constexpr int kStartOrder[] = {1, 2, 5, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 15, 17, 18};

// These are the only ports InitializeEquipment accepts. A stored port of 0 means no port is
// stored.
constexpr unsigned kFirstPort = 1;
constexpr unsigned kLastPort = 10;

// System error codes of opening a port, as the start-up tells them apart.
constexpr unsigned kPortFree = 0;
constexpr unsigned kPortNotFound = 2;
constexpr unsigned kPortAccessDenied = 5;
constexpr unsigned kPortInvalidHandle = 6;
constexpr unsigned kPortOpenFailed = 31;
constexpr unsigned kPortOpenAborted = 995;

// SessionLogPath joins this name with the log folder.
const char* const kSessionLogName = "CmmSession.log";
const char* const kDisconnected = "Disconnected";
const char* const kConfigDialogTitle = "Browse for LASER configuration file...";
const char* const kConfigExtension = "cnf";
const char* const kPortErrorCaption = "Communication Port Initialization Error";

// The result may be null, and every caller in this file checks it.
CAppData* AppData() {
    return fw::Context().appData;
}

// The text of the device's failure for the start-up's system-error box.
std::string StartupDeviceText(int type) {
    switch (type) {
    case EQUIP_KAVOR_RS232:
    case EQUIP_BRENMOOR_RS232:
    case EQUIP_OFFLINE_CMM:
    case EQUIP_VENTRIX_COM:
    case EQUIP_KAVOR_TCPIP:
    case EQUIP_DISTRIBUTED_TCPIP:
        return fw::LoadString(ids::kStrCmmInitError);
    case EQUIP_API6D_RS232:
        return fw::LoadString(ids::kStrLaser6DInitError);
    case EQUIP_RENISHAW_PC10:
    case EQUIP_RENISHAW_PCM10:
    case EQUIP_RENISHAW_USB:
        return fw::LoadString(ids::kStrRenishawInitError);
    case EQUIP_HP_RS232:
    case EQUIP_HP_USB:
    case EQUIP_OFFLINE_LASER:
    case EQUIP_HP5530_USB:
        return fw::LoadString(ids::kStrLaser1DInitError);
    // Any other type gives an empty text, so the start-up message then begins with the port text.
    default:
        return {};
    }
}

const char* AlreadyConnectedText(enEquipCategory category) {
    switch (category) {
    case EQUIP_CATEGORY_CMM:
        return "CMM Controller already connected\n";
    case EQUIP_CATEGORY_LEVEL:
        return "Level already connected\n";
    default:
        // The 1-D and 6-D lasers share this text.
        return "Laser is already connected\n";
    }
}

// The error cause of a failing instrument operation, or the general text of its result code
// when the driver left the cause empty.
std::string CauseOf(const CInstrument& instrument, int result) {
    std::string cause = instrument.GetErrorCause();
    return cause.empty() ? instr::ResultText(result) : cause;
}

// A copy of the text; a text that its flag marks as new is emptied, so it is handed out once.
std::string HandOut(std::string& text, int& flag) {
    // For example, text "A\n" with flag 1 returns "A\n" and leaves the text empty and the flag 0,
    // so a second call returns "". With flag 0, the text is returned and kept.
    std::string copy = text;
    if (flag) {
        flag = 0;
        text.clear();
    }
    return copy;
}

// The configuration file is kept without its extension: the laser adds it.
std::string WithoutCnfEnding(const std::string& path) {
    const std::string ending = std::string(".") + kConfigExtension;
    if (path.size() < ending.size())
        return path;
    std::string tail = path.substr(path.size() - ending.size());
    // Only the copied tail is lower-cased, so the case of the returned path is kept. For example,
    // "unit.CNF" gives "unit", while "unit.cnfx" stays unchanged.
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return tail == ending ? path.substr(0, path.size() - ending.size()) : path;
}

} // namespace

CEquipmentMgr::CEquipmentMgr(CDriverFactory factory) : m_factory(std::move(factory)) {
    // The slot type is set only when the factory could make the driver. Without it, SlotHolds
    // rejects the 6-D type.
    m_laser6D = m_factory.CreateLaser6D(EQUIP_API6D_RS232);
    if (m_laser6D)
        m_slotType[EQUIP_CATEGORY_LASER_6D] = EQUIP_API6D_RS232;
}

// The default manager uses the drivers built into the program.
CEquipmentMgr::CEquipmentMgr() : CEquipmentMgr(BuiltInDrivers()) {}

CEquipmentMgr::~CEquipmentMgr() {
    // The CMM's list is written before the level's, so the level's entries follow it in the log.
    ReleaseSlot(EQUIP_CATEGORY_CMM);
    ReleaseSlot(EQUIP_CATEGORY_LASER_1D);
    // The 6-D laser is disconnected here because ReleaseSlot leaves its slot alone.
    if (m_laser6D && m_laser6D->IsConnected())
        m_laser6D->Disconnect();
    m_laser6D.reset();
    ReleaseSlot(EQUIP_CATEGORY_LEVEL);
    // The context is cleared only if it still points to this manager, so another installed manager
    // is not unhooked.
    if (fw::Context().equipment == this)
        fw::Context().equipment = nullptr;
}

void CEquipmentMgr::InstallInto(fw::AppContext& context) {
    context.equipment = this;
    // Each lambda looks the manager up in the context on every call instead of capturing this.
    // Once the destructor clears the context, they return false.
    context.is6dLaserConnected = [] {
        CEquipmentMgr* mgr = fw::Context().equipment;
        return mgr && mgr->GetLaser6D() && mgr->GetLaser6D()->IsConnected();
    };
    context.is6dLaserAlive = [] {
        CEquipmentMgr* mgr = fw::Context().equipment;
        return mgr && mgr->GetLaser6D() && mgr->GetLaser6D()->IsAlive();
    };
    context.is1dLaserAlive = [] {
        CEquipmentMgr* mgr = fw::Context().equipment;
        return mgr && mgr->GetLaser1D() && mgr->GetLaser1D()->IsAlive();
    };
}

int CEquipmentMgr::GetFirstEquipType() {
    // m_iterator is shared, so only one walk over kStartOrder can run at a time.
    m_iterator = kStartOrder[0];
    return m_iterator;
}

int CEquipmentMgr::GetNextEquipType() {
    const int* end = std::end(kStartOrder);
    const int* at = std::find(std::begin(kStartOrder), end, m_iterator);
    // For example, after 2 comes 5. After the last entry (18), or for a value not in the list, the
    // result is 0, which ends the walk.
    m_iterator = at == end || at + 1 == end ? 0 : *(at + 1);
    return m_iterator;
}

enHWConnection CEquipmentMgr::GetHWConnection(int type) {
    return EquipTypeInfoOf(type).connection;
}

int CEquipmentMgr::GetEquipCategory(int type, enEquipCategory& category) const {
    // The category is set even when the slot does not hold the type. The return value is 1 only
    // when it does.
    category = EquipTypeInfoOf(type).category;
    return SlotHolds(type) ? 1 : 0;
}

void CEquipmentMgr::GetEquipType(enEquipCategory category, int& type) const {
    // The range check comes before m_slotType is indexed. The result is 0 when the slot is empty
    // or its driver is gone.
    const bool known = category > EQUIP_CATEGORY_NONE && category <= EQUIP_CATEGORY_LEVEL;
    type = known && SlotHolds(m_slotType[category]) ? m_slotType[category] : 0;
}

bool CEquipmentMgr::SlotHolds(int type) const {
    const enEquipCategory category = EquipTypeInfoOf(type).category;
    // A slot that holds another type of the same category fails here.
    if (category == EQUIP_CATEGORY_NONE || m_slotType[category] != type)
        return false;
    switch (category) {
    case EQUIP_CATEGORY_CMM:
        return m_cmm != nullptr;
    case EQUIP_CATEGORY_LASER_1D:
        return m_laser1D != nullptr;
    case EQUIP_CATEGORY_LASER_6D:
        return m_laser6D != nullptr;
    default:
        return m_level != nullptr;
    }
}

bool CEquipmentMgr::DriverConnected(enEquipCategory category) const {
    switch (category) {
    case EQUIP_CATEGORY_CMM:
        return m_cmm && m_cmm->IsConnected() != 0;
    case EQUIP_CATEGORY_LASER_1D:
        return m_laser1D && m_laser1D->IsConnected();
    case EQUIP_CATEGORY_LASER_6D:
        return m_laser6D && m_laser6D->IsConnected();
    case EQUIP_CATEGORY_LEVEL:
        return m_level && m_level->IsConnected();
    default:
        return false;
    }
}

unsigned CEquipmentMgr::IsConnected(int type) const {
    // Returns the port number, so any nonzero result means connected. IsCommPortFree compares this
    // result with a port.
    return SlotHolds(type) && DriverConnected(EquipTypeInfoOf(type).category) ? m_port[size_t(type)] : 0;
}

int CEquipmentMgr::IsCmmLaserConnected() const {
    const bool instrument = DriverConnected(EQUIP_CATEGORY_LASER_6D) ||
                            DriverConnected(EQUIP_CATEGORY_LASER_1D) || DriverConnected(EQUIP_CATEGORY_LEVEL);
    // Gives 1 only when a CMM and at least one of the 6-D laser, the 1-D laser or the level are
    // connected.
    return DriverConnected(EQUIP_CATEGORY_CMM) && instrument ? 1 : 0;
}

unsigned CEquipmentMgr::IsCommPortFree(unsigned port, std::string* systemText) const {
    // A device library that opens its port itself (the 6-D laser's) leaves it open to a probe.
    for (int type = 1; type <= EQUIP_TYPE_LAST; ++type)
        if (GetHWConnection(type) == HW_CONNECTION_RS232 && IsConnected(type) == port)
            return kPortAccessDenied;
    // A port held by one of this manager's own serial devices is never probed. Any other port is
    // opened under the name COMn, and the driver status is mapped to the system codes above so
    // that ReconnectStored can pick its message.
    const Win32Port probe(fw::Format("COM%u", port));
    const int status = probe.ErrorStatus();
    switch (status) {
    case RS232_SUCCESS:
        return kPortFree;
    case RS232_PORT_NOT_FOUND:
        return kPortNotFound;
    case RS232_PORT_IN_USE:
        return kPortAccessDenied;
    case RS232_SET_PARAMETERS_FAILED:
        return kPortInvalidHandle;
    case RS232_ABORTED:
        return kPortOpenAborted;
    default:
        // The system text is filled only for an unmapped status, and only if the caller asked for
        // it.
        if (systemText)
            *systemText = probe.ErrorName(status);
        return kPortOpenFailed;
    }
}

int CEquipmentMgr::InitializeEquipment(int type, unsigned port) {
    const EquipTypeInfo& info = EquipTypeInfoOf(type);
    // An unknown type fails without adding any error text.
    if (info.category == EQUIP_CATEGORY_NONE)
        return 0;
    if (port < kFirstPort || port > kLastPort) {
        AppendError(fw::Format("Port %u is not one of the ports %u to %u.\n", port, kFirstPort, kLastPort));
        return 0;
    }
    // A slot that holds this type but is no longer connected is not refused. Its driver is
    // replaced below.
    if (SlotHolds(type) && DriverConnected(info.category)) {
        AppendError(AlreadyConnectedText(info.category));
        return 0;
    }
    // Put registers a creator only in the slot of the type's own category. When IsAvailable is
    // true, the Create call in the chosen branch therefore returns a driver.
    if (!m_factory.IsAvailable(type)) {
        AppendError(fw::Format("The driver for \"%s\" is not available.\n", info.label));
        return 0;
    }
    switch (info.category) {
    case EQUIP_CATEGORY_CMM:
        return InitializeCmm(type, port);
    case EQUIP_CATEGORY_LASER_1D:
        return InitializeLaser1D(type, port);
    case EQUIP_CATEGORY_LASER_6D:
        return InitializeLaser6D(type, port);
    // A type of category none has already returned, so the default case is the level.
    default:
        return InitializeLevel(type, port);
    }
}

int CEquipmentMgr::InitializeCmm(int type, unsigned port) {
    // ReleaseSlot writes the previous CMM's session log and disconnects it first. After a failure
    // the new driver and its slot type stay, and a retry passes through ReleaseSlot again.
    ReleaseSlot(EQUIP_CATEGORY_CMM);
    m_cmm = m_factory.CreateCmm(type);
    m_slotType[EQUIP_CATEGORY_CMM] = type;
    CCMMCtrl& cmm = *m_cmm;
    // Every failure ends the same way: the error is recorded, the driver is disconnected,
    // ForgetPort is called for the type, and 0 is returned.
    auto fail = [&](const char* failed) {
        AppendDriverError(type, cmm.GetLastError(), failed);
        cmm.Disconnect();
        ForgetPort(type);
        return 0;
    };
    // Connect must report CMM_ONLINE and then Initialize must report CMM_READY. The port is
    // recorded only after both succeed.
    if (cmm.Connect(port) != CMM_ONLINE)
        return fail("could not be connected");
    if (cmm.Initialize() != CMM_READY)
        return fail("could not be initialized");
    m_port[size_t(type)] = port;
    cmm.regWndNotify(fw::Context().mainWindow);
    SetStatus(cmm.GetSystemStatus());
    // A CMM that is connected but not ready keeps its driver and port, and the call still returns
    // 0.
    if (cmm.GetStatus(1) != CMM_READY)
        return ReportNotReady(type);
    ShowStatus(type);
    return 1;
}

int CEquipmentMgr::InitializeLaser1D(int type, unsigned port) {
    ReleaseSlot(EQUIP_CATEGORY_LASER_1D);
    m_laser1D = m_factory.CreateLaser1D(type);
    m_slotType[EQUIP_CATEGORY_LASER_1D] = type;
    CLaser1D& laser = *m_laser1D;
    // Nothing is connected yet, so this failure needs no Disconnect.
    if (int rc = laser.SetHWInterface(InterfaceStringOf(type, port)); rc != instr::kSuccess) {
        AppendDriverError(type, CauseOf(laser, rc), "refused its interface");
        return 0;
    }
    int rc = laser.Connect();
    // failed names the step that produced rc, so the error text tells a failed connect from a
    // failed initialize.
    const char* failed = "could not be connected";
    if (rc == instr::kSuccess) {
        rc = laser.Initialize();
        failed = "could not be initialized";
    }
    if (rc != instr::kSuccess) {
        AppendDriverError(type, CauseOf(laser, rc), failed);
        laser.Disconnect();
        ForgetPort(type);
        return 0;
    }
    m_port[size_t(type)] = port;
    SetStatus(laser.GetSystemStatus());
    ShowStatus(type);
    return 1;
}

int CEquipmentMgr::InitializeLaser6D(int type, unsigned port) {
    // There is no ReleaseSlot here, because the 6-D driver is reused. A laser that is already
    // initialized returns 1 at once.
    CLaser6D& laser = *m_laser6D;
    if (laser.IsInitialized())
        return 1;
    CAppData* app = AppData();
    // The configuration file comes from the application data, and is empty when there is none.
    laser.SetConfigFile(app ? app->GetCnfFilePathName() : std::string());
    if (int rc = laser.SetHWInterface(InterfaceStringOf(type, port)); rc != instr::kSuccess) {
        AppendDriverError(type, CauseOf(laser, rc), "refused its interface");
        return 0;
    }
    if (int rc = laser.Connect(); rc != instr::kSuccess) {
        AppendDriverError(type, CauseOf(laser, rc), "could not be connected");
        ForgetPort(type);
        return 0;
    }
    m_port[size_t(type)] = port;
    if (!InitializeLaser6DWithConfig()) {
        // A connected laser whose port is forgotten could be neither connected nor disconnected
        // from the dialog again.
        laser.Disconnect();
        ForgetPort(type);
        return 0;
    }
    SetStatus(laser.GetSystemStatus());
    ShowStatus(type);
    return 1;
}

bool CEquipmentMgr::InitializeLaser6DWithConfig() {
    CLaser6D& laser = *m_laser6D;
    CAppData* app = AppData();
    const std::string folder = app ? app->GetDefLaserFilesPath() : std::string();
    // Each pass retries Initialize. The loop ends on success, on any error other than
    // kErrConfigFile, or when no file is chosen.
    for (;;) {
        const int rc = laser.Initialize();
        if (rc == instr::kSuccess)
            return true;
        if (rc != instr::kErrConfigFile) {
            AppendDriverError(EQUIP_API6D_RS232, CauseOf(laser, rc), "could not be initialized");
            return false;
        }
        fw::MessageBox(
            fw::Format(fw::LoadString(ids::kStrLaserConfigMismatch).c_str(), laser.GetSerialNumber().c_str()),
            fw::MB_OK | fw::MB_ICONWARNING);
        std::string chosen;
        // Without a UI, the file choice counts as cancelled.
        if (!m_ui ||
            !m_ui->ChooseFileToOpen(kConfigDialogTitle, folder, fw::LoadString(ids::kStrConfigFileFilter),
                                    kConfigExtension, chosen)) {
            AppendDriverError(EQUIP_API6D_RS232, CauseOf(laser, rc), "has no configuration file");
            return false;
        }
        // The chosen file is stored without .cnf, both in the laser and in the application data,
        // so the next start uses it.
        const std::string configFile = WithoutCnfEnding(chosen);
        laser.SetConfigFile(configFile);
        if (app)
            app->SetCnfFilePathName(configFile);
    }
}

int CEquipmentMgr::InitializeLevel(int type, unsigned port) {
    ReleaseSlot(EQUIP_CATEGORY_LEVEL);
    m_level = m_factory.CreateLevel(type);
    m_slotType[EQUIP_CATEGORY_LEVEL] = type;
    CLevelCtrl& level = *m_level;
    if (int rc = level.SetHWInterface(InterfaceStringOf(type, port)); rc != instr::kSuccess) {
        AppendDriverError(type, CauseOf(level, rc), "refused its interface");
        return 0;
    }
    // A level's Initialize gives 0 on success.
    const char* failed = nullptr;
    if (level.Connect() != instr::kSuccess)
        failed = "could not be connected";
    else if (level.Initialize() != 0)
        failed = "could not be initialized";
    if (failed) {
        // Unlike the laser paths, this uses the level's GetLastError rather than CauseOf.
        AppendDriverError(type, level.GetLastError(), failed);
        level.Disconnect();
        ForgetPort(type);
        return 0;
    }
    m_port[size_t(type)] = port;
    level.regWndNotify(fw::Context().mainWindow);
    SetStatus(level.GetSystemStatus());
    // A nonzero status means the level is not ready. It stays connected with its port recorded.
    if (level.GetStatus(1) != 0)
        return ReportNotReady(type);
    ShowStatus(type);
    return 1;
}

int CEquipmentMgr::ReportNotReady(int type) {
    // The status is shown before the error is added, and the caller receives 0.
    ShowStatus(type);
    AppendError(fw::Format("%s is connected but not ready (%s).\n", EquipTypeInfoOf(type).label,
                           m_statusText.c_str()));
    return 0;
}

int CEquipmentMgr::Disconnect(int type) {
    // A type the slot does not hold needs no disconnect. The status is still shown and the result
    // is 1.
    if (SlotHolds(type)) {
        switch (EquipTypeInfoOf(type).category) {
        case EQUIP_CATEGORY_CMM:
            // The session log is written and the communication list emptied before disconnecting,
            // so this happens even when the disconnect then fails.
            WriteSessionLog(*m_cmm);
            m_cmm->EmptyCommLogList();
            // The CMM's Disconnect gives 0 on failure. SetDriverError replaces earlier errors, so
            // only this one is reported.
            if (m_cmm->Disconnect() == 0) {
                SetDriverError(type, m_cmm->GetLastError(), "could not be disconnected");
                return 0;
            }
            ForgetPort(type);
            SetStatus(fw::LoadString(ids::kStrCmmNotAlive));
            // The driver and slot type are cleared only after a successful disconnect. After a
            // failure they stay in place for a retry.
            m_cmm.reset();
            m_slotType[EQUIP_CATEGORY_CMM] = 0;
            break;
        case EQUIP_CATEGORY_LASER_1D:
            if (int rc = m_laser1D->Disconnect(); rc != instr::kSuccess) {
                AppendDriverError(type, CauseOf(*m_laser1D, rc), "could not be disconnected");
                return 0;
            }
            ForgetPort(type);
            SetStatus(kDisconnected);
            m_laser1D.reset();
            m_slotType[EQUIP_CATEGORY_LASER_1D] = 0;
            break;
        case EQUIP_CATEGORY_LASER_6D:
            if (int rc = m_laser6D->Disconnect(); rc != instr::kSuccess) {
                AppendDriverError(type, CauseOf(*m_laser6D, rc), "could not be disconnected");
                return 0;
            }
            ForgetPort(type);
            SetStatus(kDisconnected);
            // The 6-D driver and its slot type are kept, so the laser can be connected again
            // later.
            break;
        default:
            WriteSessionLog(*m_level);
            m_level->EmptyCommLogList();
            // A level answers 9 when it disconnected; 0 and the negative codes are failures.
            if (m_level->Disconnect() <= 0) {
                SetDriverError(type, m_level->GetLastError(), "could not be disconnected");
                return 0;
            }
            ForgetPort(type);
            SetStatus(fw::LoadString(ids::kStrLevelNotConnected));
            m_level.reset();
            m_slotType[EQUIP_CATEGORY_LEVEL] = 0;
            break;
        }
    }
    ShowStatus(type);
    return 1;
}

int CEquipmentMgr::ResetEquipment(int type) {
    if (!SlotHolds(type))
        return 0;
    switch (EquipTypeInfoOf(type).category) {
    case EQUIP_CATEGORY_CMM:
        if (m_cmm->Reset() != CMM_READY) {
            SetDriverError(type, m_cmm->GetLastError(), "could not be reset");
            return 0;
        }
        SetStatus(m_cmm->GetSystemStatus());
        break;
    case EQUIP_CATEGORY_LASER_1D:
    case EQUIP_CATEGORY_LASER_6D: {
        // The 1-D laser is used only when its slot holds this type. Otherwise SlotHolds has
        // already confirmed that the 6-D slot holds it.
        CLaser* laser = m_laser1D && m_slotType[EQUIP_CATEGORY_LASER_1D] == type
                            ? static_cast<CLaser*>(m_laser1D.get())
                            : static_cast<CLaser*>(m_laser6D.get());
        if (int rc = laser->Reset(RESET_FULL); rc != instr::kSuccess) {
            AppendDriverError(type, CauseOf(*laser, rc), "could not be reset");
            return 0;
        }
        SetStatus(laser->GetSystemStatus());
        break;
    }
    default:
        if (m_level->Reset() != instr::kSuccess) {
            SetDriverError(type, m_level->GetLastError(), "could not be reset");
            return 0;
        }
        SetStatus(m_level->GetSystemStatus());
        break;
    }
    ShowStatus(type);
    return 1;
}

void CEquipmentMgr::Initialize() {
    bool showDialog = false;
    // The walk follows kStartOrder and stops at 0.
    for (int type = GetFirstEquipType(); type != 0; type = GetNextEquipType()) {
        const unsigned port = GetStoredPort(type);
        // A stored port of 0 means the type was not connected at the last run.
        if (port == 0 || ReconnectStored(type, port))
            continue;
        // The next start does not try the failed device again.
        SetStoredPort(type, 0);
        showDialog = true;
    }
    // The dialog opens once, after every type has been tried.
    if (showDialog && m_ui)
        m_ui->ShowEquipmentDialog(true);
}

bool CEquipmentMgr::ReconnectStored(int type, unsigned port) {
    std::string systemText;
    const unsigned error =
        GetHWConnection(type) == HW_CONNECTION_RS232 ? IsCommPortFree(port, &systemText) : kPortFree;
    switch (error) {
    case kPortFree:
        if (InitializeEquipment(type, port) != 0)
            return true;
        // GetLatestErrors hands the collected text out and clears it.
        fw::MessageBox(
            fw::Format("The previous equipment configuration failed to initialize\n.When the Equipment "
                       "manager dialog appears you will need to re-connect or select a different "
                       "device\nThe following error message was received\n%s",
                       GetLatestErrors().c_str()),
            fw::MB_OK | fw::MB_ICONWARNING);
        return false;
    case kPortNotFound:
        fw::MessageBox(
            fw::Format("\n\nOrvane attempted to connect the device to COM%u, but this port is not found "
                       "on your system, please make sure that the port is properly installed or select "
                       "a free port  when the Equipment manager is displayed.",
                       port),
            fw::MB_OK | fw::MB_ICONWARNING);
        return false;
    case kPortAccessDenied:
    case kPortInvalidHandle:
        fw::MessageBox(
            fw::Format("\n\nOrvane attempted to connect the device to COM%u but this port may already "
                       "be in use by another device, please disconnect the other device first and then "
                       "try again or select a free port when the Equipment manager is displayed.",
                       port),
            fw::MB_OK | fw::MB_ICONWARNING);
        return false;
    // This case covers kPortOpenFailed and kPortOpenAborted. The device's failure text is followed
    // by the system's text.
    default:
        fw::Context().prompt->Ask(
            StartupDeviceText(type) +
                fw::Format("\n\nOrvane's attempt to open COM%u failed with the\nfollowing "
                           "error message reported from the system:\n\n",
                           port) +
                systemText,
            kPortErrorCaption, fw::MB_OK | fw::MB_ICONERROR, 0);
        return false;
    }
}

std::string CEquipmentMgr::GetLatestErrors() {
    return HandOut(m_errorText, m_errorFlag);
}

std::string CEquipmentMgr::GetLatestStatus() {
    return HandOut(m_statusText, m_statusFlag);
}

unsigned CEquipmentMgr::GetStoredPort(int type) {
    CAppData* app = AppData();
    // With no application data, or a type of 0 or less, the result is 0, which Initialize skips.
    return app && type > 0 ? app->GetCommPort(unsigned(type)) : 0;
}

void CEquipmentMgr::SetStoredPort(int type, unsigned port) {
    if (CAppData* app = AppData(); app && type > 0)
        app->SetCommPort(unsigned(type), port);
}

std::string CEquipmentMgr::SessionLogPath() {
    CAppData* app = AppData();
    std::string folder = app ? app->GetDefLogFilePath() : std::string();
    if (folder.empty())
        folder = fw::Paths::LogFolder();
    return fw::Paths::Join(folder, kSessionLogName);
}

void CEquipmentMgr::WriteSessionLog(CDeviceLogs& logs) {
    // Appended, so that the CMM's and the level's lists and every earlier session's survive.
    if (logs.WriteLogFile(SessionLogPath(), true) == 1)
        logs.EmptyErrorList();
}

void CEquipmentMgr::ReleaseSlot(enEquipCategory category) {
    switch (category) {
    case EQUIP_CATEGORY_CMM:
        if (!m_cmm)
            return;
        WriteSessionLog(*m_cmm);
        if (m_cmm->IsConnected() != 0)
            m_cmm->Disconnect();
        m_cmm.reset();
        break;
    case EQUIP_CATEGORY_LASER_1D:
        if (!m_laser1D)
            return;
        if (m_laser1D->IsConnected())
            m_laser1D->Disconnect();
        m_laser1D.reset();
        break;
    case EQUIP_CATEGORY_LEVEL:
        if (!m_level)
            return;
        // Only the CMM and level slots write a session log. The 1-D laser does not.
        WriteSessionLog(*m_level);
        if (m_level->IsConnected())
            m_level->Disconnect();
        m_level.reset();
        break;
    default:
        // The 6-D laser stays in its slot for the manager's whole life.
        return;
    }
    // ForgetPort gets the old slot type before that type is cleared.
    ForgetPort(m_slotType[category]);
    m_slotType[category] = 0;
}

void CEquipmentMgr::AppendError(const std::string& text) {
    m_errorText += text;
    // Each message ends in a newline, so appended messages stay on separate lines. An empty text
    // still sets the flag.
    if (!text.empty() && text.back() != '\n')
        m_errorText += '\n';
    m_errorFlag = 1;
}

void CEquipmentMgr::AppendDriverError(int type, const std::string& driverText, const char* failed) {
    // The driver's own text is preferred. When it is empty, the message is the label, then the
    // failed step, then a full stop, for example "<label> could not be reset.".
    AppendError(driverText.empty() ? fw::Format("%s %s.", EquipTypeInfoOf(type).label, failed) : driverText);
}

void CEquipmentMgr::SetDriverError(int type, const std::string& driverText, const char* failed) {
    // Earlier errors are dropped, so the text holds only this failure.
    m_errorText.clear();
    AppendDriverError(type, driverText, failed);
}

void CEquipmentMgr::SetStatus(const std::string& text) {
    m_statusText = text;
    // The flag marks the text as new for GetLatestStatus.
    m_statusFlag = 1;
}

void CEquipmentMgr::ShowStatus(int type) {
    // Without a UI, the status is only stored.
    if (m_ui)
        m_ui->SetStatusTextByDevice(type, m_statusText);
}
