#include "standins/qmxvolcomp/QmxVolcomp.h"

#include "framework/core/FileIO.h"
#include "standins/volcompcommon/TnkMapAccess.h"

namespace {
constexpr const char* kControllerMap = "QMXCOMP.DAT";
}

QmxVolcomp::QmxVolcomp(fw::ComponentHost&, const StandinScript& script)
    : StandinObject(kProgId, script, Reporting::ErrorObject), m_controller(script.Folder()) {
    using fw::InvokeKind;
    // Both put and put-by-reference are registered, so a script assigning the limits in either
    // form reaches PutLimits.
    for (InvokeKind kind : {InvokeKind::PropertyPut, InvokeKind::PropertyPutRef}) {
        Member("TnkLimitsPlus", kind, [this](fw::DispatchCall& c) { return PutLimits(c, m_plus); });
        Member("TnkLimitsMinus", kind, [this](fw::DispatchCall& c) { return PutLimits(c, m_minus); });
    }
    Member("ConvertTnkToQmx", InvokeKind::Method, [this](fw::DispatchCall& c) {
        fw::DispatchPtr object;
        if (!c.Expect(1) || !c.Get(0, object))
            return c.Status();
        // There are no default limits; each property must have been put at least once.
        if (!m_plus || !m_minus)
            return Failure(c, "The machine limits have not been given.");
        TnkMapData map;
        QmxMapFile qmx;
        std::string error;
        if (!TnkMapAccess::Read(object, map, error) ||
            !QmxMapFile::FromTnk(map, *m_plus, *m_minus, qmx, error))
            return Failure(c, error);
        m_map = std::move(qmx);
        return fw::ComResult::Ok;
    });
    Member("WriteCompFile", InvokeKind::Method, [this](fw::DispatchCall& c) {
        std::string path, error;
        if (!c.Expect(1) || !c.Get(0, path))
            return c.Status();
        if (!m_map)
            return Failure(c, "No QMX map has been converted or read.");
        if (!fw::WriteFileAtomic(path, m_map->Text(), &error))
            return Failure(c, "The file " + path + " could not be written. " + error);
        return fw::ComResult::Ok;
    });
    Member("UpLoadVolComp", InvokeKind::Method, [this](fw::DispatchCall& c) {
        int16_t port;
        if (!c.Expect(1) || !c.Get(0, port))
            return c.Status();
        std::vector<uint8_t> bytes;
        std::string error;
        // The received bytes are taken as the file's text, and a parse failure is reported with
        // the line and reason Parse gave.
        if (!m_controller.Receive(port, kControllerMap, bytes, Source() + ".UpLoadVolComp", error))
            return Failure(c, error);
        QmxMapFile map;
        if (!map.Parse(std::string(bytes.begin(), bytes.end()), error))
            return Failure(c, "The controller's map is damaged (" + error + ").");
        m_map = std::move(map);
        return fw::ComResult::Ok;
    });
}

// The limits are stored only when the point reads as four numbers; on failure the previous limits
// stay.
fw::ComResult QmxVolcomp::PutLimits(fw::DispatchCall& c, std::optional<std::array<double, 4>>& limits) {
    fw::DispatchPtr point;
    if (!c.Expect(1) || !c.Get(0, point))
        return c.Status();
    std::array<double, 4> xyzr;
    std::string error;
    if (!TnkMapAccess::ReadPoint(point, xyzr, error))
        return Failure(c, error);
    limits = xyzr;
    return fw::ComResult::Ok;
}
