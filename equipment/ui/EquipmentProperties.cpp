/*
 * Gathers the rows of the properties tree for a type, with a Connection row first and then the
 * driver's own rows, and also returns the system status. When the type is not the one in the
 * manager's slot for its kind, a driver is made with the factory just to read its texts, and it is
 * destroyed when Collect returns. The 1-D laser's and the level's info texts are lines of the form
 * "Name: value", which are parsed into rows. A 6-D laser is only read from the slot.
 */
#include "equipment/ui/EquipmentProperties.h"

#include "cmm/CMMCtrl.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/Format.h"
#include "instruments/Laser1D.h"
#include "instruments/Laser6D.h"
#include "instruments/LevelCtrl.h"

#include <memory>

namespace {

// The driver of the type's slot, or a temporary one made for its texts.
template <class Driver, class Create>
Driver* SlotOrTemporary(Driver* inSlot, bool slotHoldsType, std::unique_ptr<Driver>& temporary,
                        Create create) {
    // The temporary belongs to the caller's unique_ptr, which lives until the end of its case
    // block, so the returned pointer stays valid while the texts are read.
    if (slotHoldsType)
        return inSlot;
    temporary = create();
    return temporary.get();
}

// Parses one info text and adds its rows; false once a line without a property ended the rows.
bool AddInfoRows(const std::string& text, std::vector<CEquipmentProperties::Row>& rows) {
    // Each line gives a row until a line has no colon or begins with one, such as an empty line;
    // the rows before it are kept. A single trailing newline ends the loop cleanly and returns
    // true.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0)
            return false;
        // The value starts two characters after the colon, which skips the colon and the character
        // after it. Leading tabs and trailing spaces, tabs and carriage returns are trimmed, so
        // "Model: \tX 10 \r" gives "Model" and "X 10".
        std::string value = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string();
        value.erase(0, value.find_first_not_of('\t'));
        const size_t last = value.find_last_not_of(" \t\r");
        value.erase(last == std::string::npos ? 0 : last + 1);
        rows.emplace_back(line.substr(0, colon), value);
        start = end + 1;
    }
    return true;
}

} // namespace

std::vector<CEquipmentProperties::Row> CEquipmentProperties::ParseInfo(const std::string& text) {
    std::vector<Row> rows;
    // Whether the rows ended early does not matter here, and the rows parsed so far are returned.
    AddInfoRows(text, rows);
    return rows;
}

std::string CEquipmentProperties::ConnectionText(int type, unsigned port) {
    // Port 0 means not connected. Only serial types show the port number, for example 2 as "COM2";
    // the others name their connection kind.
    const bool connected = port != 0;
    switch (type) {
    case EQUIP_KAVOR_RS232:
    case EQUIP_BRENMOOR_RS232:
    case EQUIP_HP_RS232:
    case EQUIP_FEDERAL_RS232:
    case EQUIP_WYLER_RS232:
    case EQUIP_API6D_RS232:
        return connected ? fw::Format("COM%u", port) : "RS232 (not connected)";
    case EQUIP_VENTRIX_COM:
        return connected ? "(COM)" : "(COM)  (not connected)";
    case EQUIP_OFFLINE_CMM:
        return connected ? "" : "(not connected)";
    case EQUIP_RENISHAW_PC10:
        return connected ? "PC10 Board (ISA)" : "PC10 Board (ISA) (not connected)";
    case EQUIP_RENISHAW_PCM10:
        return connected ? "PCM10 Card" : "PCM10 Card (not connected)";
    case EQUIP_HP_USB:
    case EQUIP_OFFLINE_LASER:
    case EQUIP_RENISHAW_USB:
    case EQUIP_HP5530_USB:
        return connected ? "(USB)" : "(USB)  (not connected)";
    case EQUIP_MANUAL_LEVEL:
        return connected ? "(MAN)" : "(MAN)  (not connected)";
    case EQUIP_KAVOR_TCPIP:
    case EQUIP_DISTRIBUTED_TCPIP:
        return connected ? "(TCPIP)" : "(TCPIP)  (not connected)";
    default:
        return {};
    }
}

CEquipmentProperties::Result CEquipmentProperties::Collect(const CEquipmentMgr& mgr, int type) {
    Result result;
    enEquipCategory category = EQUIP_CATEGORY_NONE;
    // A result of 1 means that the type is the one in its kind's slot, so the slot's driver
    // describes it.
    const bool inSlot = mgr.GetEquipCategory(type, category) == 1;
    const CDriverFactory& factory = mgr.GetDriverFactory();
    std::vector<Row> rows;
    switch (category) {
    case EQUIP_CATEGORY_CMM: {
        std::unique_ptr<CCMMCtrl> temporary;
        // A factory that cannot make the driver leaves no rows and no status, but the Connection
        // row is still added below.
        CCMMCtrl* cmm =
            SlotOrTemporary(mgr.GetCMMCtrl(), inSlot, temporary, [&] { return factory.CreateCmm(type); });
        if (!cmm)
            break;
        rows = {{"CMM Type", cmm->GetCmmType()},
                {"Serial Number", cmm->GetCmmSerialNo()},
                {"Manufacturer", cmm->GetCmmManufacturer()},
                {"Driver Object Version", cmm->GetCmmDriverVersion()},
                {"Driver Object Release", cmm->GetCmmDriverReleaseDate()},
                {"Firmware Version", cmm->GetFirmwareVersion()},
                {"Firmware Release", cmm->GetFirmwareReleaseDate()},
                {"Firmware Type", cmm->GetFirmwareType()},
                {"Firmware Part No.", cmm->GetFirmwarePartNumber()}};
        result.systemStatus = cmm->GetSystemStatus();
        break;
    }
    case EQUIP_CATEGORY_LASER_1D: {
        std::unique_ptr<CLaser1D> temporary;
        CLaser1D* laser =
            SlotOrTemporary(mgr.GetLaser1D(), inSlot, temporary, [&] { return factory.CreateLaser1D(type); });
        if (!laser)
            break;
        // The driver info is only read when the system info ended without a line that has no
        // property.
        if (AddInfoRows(laser->GetSystemInfo(), rows))
            AddInfoRows(laser->GetDriverInfo(), rows);
        result.systemStatus = laser->GetSystemStatus();
        break;
    }
    case EQUIP_CATEGORY_LASER_6D:
        // Without a 6-D laser in the slot there are no rows apart from Connection.
        if (CLaser6D* laser = mgr.GetLaser6D()) {
            if (AddInfoRows(laser->GetSystemInfo(), rows))
                AddInfoRows(laser->GetDriverInfo(), rows);
            result.systemStatus = laser->GetSystemStatus();
        }
        break;
    case EQUIP_CATEGORY_LEVEL: {
        std::unique_ptr<CLevelCtrl> temporary;
        CLevelCtrl* level =
            SlotOrTemporary(mgr.GetLevelCtrl(), inSlot, temporary, [&] { return factory.CreateLevel(type); });
        if (!level)
            break;
        AddInfoRows(level->GetSystemInfo(), rows);
        result.systemStatus = level->GetSystemStatus();
        break;
    }
    default:
        // Types without a category return an empty result, with no Connection row either.
        return result;
    }
    // Only the four categories reach this point, so ConnectionRow, which asks for the same
    // category, has a row to give.
    result.rows.push_back(*ConnectionRow(mgr, type));
    result.rows.insert(result.rows.end(), rows.begin(), rows.end());
    return result;
}

std::optional<CEquipmentProperties::Row> CEquipmentProperties::ConnectionRow(const CEquipmentMgr& mgr,
                                                                             int type) {
    enEquipCategory category = EQUIP_CATEGORY_NONE;
    mgr.GetEquipCategory(type, category);
    if (category == EQUIP_CATEGORY_NONE)
        return std::nullopt;
    unsigned port = mgr.IsConnected(type);
    // The serial CMM drivers know their own port; a connected type is the one in the slot.
    if (port != 0 && (type == EQUIP_KAVOR_RS232 || type == EQUIP_BRENMOOR_RS232) && mgr.GetCMMCtrl())
        port = mgr.GetCMMCtrl()->IsConnected();
    return Row("Connection", ConnectionText(type, port));
}
