/*
 * Exposes a scriptable object that converts TK maps to the Brenmoor controller's text map and
 * back, and moves that map, the configuration file and a temperature file over a
 * SimulatedController on the port held in CommPort. The constructor registers each member as a
 * lambda that forwards to a private handler. ConvertTnkToBrenmoor and UpLoadVolComp fill m_map.
 * DownLoadBrenmoorMap and ConvertBrenmoorToTnk need m_map to be filled first, and fail if it is
 * not. Each controller exchange is labelled with a text built by What.
 */
#include "standins/brenmoorvolcomp/BrenmoorMap.h"

#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "standins/brenmoorvolcomp/BrenmoorTempValues.h"
#include "standins/volcompcommon/TnkMapAccess.h"

namespace {

// Names under which the map, the configuration and the temperatures are stored on the controller
// side; each transfer uses one of them.
constexpr const char* kControllerMap = "BRENMOOR.MAP";
constexpr const char* kControllerConfig = "BRENMOOR.CFG";
constexpr const char* kControllerTemperatures = "TEMPCOMP.DAT";

// Copies the characters one for one into bytes, with no terminator added, so the controller
// receives exactly the text.
std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace

// The controller is built from the script's folder. Every failure is reported as both an error
// object and a raised error.
BrenmoorMap::BrenmoorMap(fw::ComponentHost& host, const StandinScript& script)
    : StandinObject(kProgId, script, Reporting::ErrorObjectAndRaise), m_host(host),
      m_controller(script.Folder()) {
    using fw::InvokeKind;
    Member("CommPort", InvokeKind::PropertyGet, [this](fw::DispatchCall& c) {
        c.Return(m_port);
        return fw::ComResult::Ok;
    });
    // Takes exactly one argument. If the count or the conversion fails, the call's own status is
    // returned and m_port keeps its old value. The initial port is 0.
    Member("CommPort", InvokeKind::PropertyPut, [this](fw::DispatchCall& c) {
        return c.Expect(1) && c.Get(0, m_port) ? fw::ComResult::Ok : c.Status();
    });
    Member("ConvertTnkToBrenmoor", InvokeKind::Method,
           [this](fw::DispatchCall& c) { return ConvertTnkToBrenmoor(c); });
    Member("ConvertBrenmoorToTnk", InvokeKind::Method,
           [this](fw::DispatchCall& c) { return ConvertBrenmoorToTnk(c); });
    Member("DownLoadBrenmoorMap", InvokeKind::Method,
           [this](fw::DispatchCall& c) { return DownLoadBrenmoorMap(c); });
    Member("UpLoadVolComp", InvokeKind::Method, [this](fw::DispatchCall& c) { return UpLoadVolComp(c); });
    // Both configuration members share one handler; the flag picks the direction, with true
    // meaning from a local file to the controller.
    Member("DownLoadConfigFile", InvokeKind::Method,
           [this](fw::DispatchCall& c) { return TransferConfigFile(c, true); });
    Member("UpLoadConfigFile", InvokeKind::Method,
           [this](fw::DispatchCall& c) { return TransferConfigFile(c, false); });
    Member("DownLoadTempValues", InvokeKind::Method,
           [this](fw::DispatchCall& c) { return DownLoadTempValues(c); });
}

// Builds the label passed to the controller, for example member "UpLoadConfigFile" with detail
// "a.cfg" gives Source() + ".UpLoadConfigFile a.cfg". An empty detail adds no trailing space.
std::string BrenmoorMap::What(const char* member, const std::string& detail) const {
    std::string what = Source() + "." + member;
    return detail.empty() ? what : what + " " + detail;
}

// ConvertTnkToBrenmoor (TK map, with angles): the converted map is held for DownLoadBrenmoorMap.
fw::ComResult BrenmoorMap::ConvertTnkToBrenmoor(fw::DispatchCall& c) {
    fw::DispatchPtr object;
    // A call with only the map argument converts with angles.
    bool withAngles = true;
    if (!c.Expect(1, 2) || !c.Get(0, object) || (c.Count() == 2 && !c.Get(1, withAngles)))
        return c.Status();
    TnkMapData map;
    std::string error;
    if (!TnkMapAccess::Read(object, map, error))
        return Failure(c, error);
    // A map with no increments is refused before m_map is touched, so a map held earlier survives
    // this and every other failure.
    if (map.increments < 1)
        return Failure(c, "The TK map holds no values to convert.");
    // Replaces any map that UpLoadVolComp read earlier.
    m_map = BrenmoorMapFile::FromTnk(map, withAngles);
    return fw::ComResult::Ok;
}

// ConvertBrenmoorToTnk (point of increments) returns a new TKVolcomp.CompMap.
fw::ComResult BrenmoorMap::ConvertBrenmoorToTnk(fw::DispatchCall& c) {
    fw::DispatchPtr point, result;
    if (!c.Expect(1) || !c.Get(0, point))
        return c.Status();
    if (!m_map)
        return Failure(c, "No Brenmoor map has been read or converted.");
    std::array<double, 4> increment;
    std::string error;
    // The controller's map carries no pitch, so the four increments come from the caller's point.
    // A failure in either reading the point or building the CompMap leaves its message in error.
    if (!TnkMapAccess::ReadPoint(point, increment, error) ||
        !TnkMapAccess::Build(m_host, m_map->ToTnk(increment), result, error))
        return Failure(c, error);
    c.Return(result);
    return fw::ComResult::Ok;
}

fw::ComResult BrenmoorMap::DownLoadBrenmoorMap(fw::DispatchCall& c) {
    if (!c.Expect(0))
        return c.Status();
    if (!m_map)
        return Failure(c, "No Brenmoor map has been converted.");
    std::string error;
    // The held map is written out by Text and sent in full under the map's controller name.
    if (!m_controller.Send(m_port, kControllerMap, Bytes(m_map->Text()), What("DownLoadBrenmoorMap"), error))
        return Failure(c, error);
    return fw::ComResult::Ok;
}

// UpLoadVolComp: reads the controller's map and holds it for ConvertBrenmoorToTnk.
fw::ComResult BrenmoorMap::UpLoadVolComp(fw::DispatchCall& c) {
    if (!c.Expect(0))
        return c.Status();
    std::vector<uint8_t> bytes;
    std::string error;
    if (!m_controller.Receive(m_port, kControllerMap, bytes, What("UpLoadVolComp"), error))
        return Failure(c, error);
    BrenmoorMapFile map;
    // The parse goes into a local object, so a damaged upload leaves any previously held map in
    // place. The parser's message is wrapped with the text shown.
    if (!map.Parse(std::string(bytes.begin(), bytes.end()), error))
        return Failure(c, "The controller's map is damaged (" + error + ").");
    m_map = std::move(map);
    return fw::ComResult::Ok;
}

// DownLoadConfigFile / UpLoadConfigFile (path).
fw::ComResult BrenmoorMap::TransferConfigFile(fw::DispatchCall& c, bool toController) {
    std::string path, error;
    if (!c.Expect(1) || !c.Get(0, path))
        return c.Status();
    std::vector<uint8_t> bytes;
    if (toController) {
        // Download reads the local file whole before anything is sent, so an unreadable file sends
        // nothing.
        if (!fw::ReadFileBytes(path, bytes, &error))
            return Failure(c, "The file " + path + " could not be read. " + error);
        if (!m_controller.Send(m_port, kControllerConfig, bytes, What("DownLoadConfigFile", path), error))
            return Failure(c, error);
        return fw::ComResult::Ok;
    }
    if (!m_controller.Receive(m_port, kControllerConfig, bytes, What("UpLoadConfigFile", path), error))
        return Failure(c, error);
    // Upload receives first and only then writes the file, atomically, so a failed receive leaves
    // the file untouched.
    if (!fw::WriteFileAtomic(path, bytes, &error))
        return Failure(c, "The file " + path + " could not be written. " + error);
    return fw::ComResult::Ok;
}

// DownLoadTempValues (X table, Y table, Z table): sends "TEMPCOMP.DAT", one line per axis and error
// kind: "<axis> <kind> <32 temperatures>".
fw::ComResult BrenmoorMap::DownLoadTempValues(fw::DispatchCall& c) {
    if (!c.Expect(3))
        return c.Status();
    // The whole text is built before sending, so a bad second or third argument sends nothing at
    // all.
    std::string text = "BRENMOOR TEMPERATURES\n";
    // Argument positions 0, 1 and 2 are the X, Y and Z tables.
    for (size_t axis = 0; axis < 3; ++axis) {
        fw::DispatchPtr object;
        if (!c.Get(axis, object))
            return c.Status();
        // The argument must be an in-process BrenmoorTempValues object; any other dispatch object
        // fails with its 1-based argument number.
        auto table = std::dynamic_pointer_cast<BrenmoorTempValues>(object);
        if (!table)
            return Failure(c,
                           fw::Format("Argument %zu is not a BrenmoorVolcomp.TempValues table.", axis + 1));
        for (int kind = 0; kind < BrenmoorTempValues::kKinds; ++kind) {
            // Each line starts with the axis letter and the kind number, for example "Y 3". The 32
            // values follow, each at four decimals, with sensors running from 1 to kSensors.
            text += fw::Format("%c %d", "XYZ"[axis], kind);
            for (int sensor = 1; sensor <= BrenmoorTempValues::kSensors; ++sensor)
                text += fw::Format(" %.4f", table->Value(kind, sensor));
            text += "\n";
        }
    }
    std::string error;
    if (!m_controller.Send(m_port, kControllerTemperatures, Bytes(text), What("DownLoadTempValues"), error))
        return Failure(c, error);
    return fw::ComResult::Ok;
}
