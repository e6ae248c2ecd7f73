/*
 * Turns each scripted call into a map-file, merge or controller transfer on the one shared
 * TkCompMap in m_map, which the Map property hands out and replaces. Maps are parsed into a local
 * CmpMap first and moved into the held map only at the end, so a failing read, out parameter,
 * merge or write leaves the held map as it was. Transfers go through m_controller, and What tags
 * each one for its log line. Because this object reports through its error object, Failure returns
 * Ok, and a caller learns of a failure only from Error.
 */
#include "standins/tkvolcomp/TkVolcomp.h"

#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"

namespace {

// The file name of the map on the controller; DownLoadVolcomp sends under it and UpLoadVolComp
// receives under it.
constexpr const char* kControllerMap = "VOLCOMP.CMP";
constexpr const char* kControllerConstants = "CONSTANTS.DAT";
// The constants file kept in the script folder itself, beside the port folders.
constexpr const char* kLocalConstants = "constants.dat";

// Copies the characters byte for byte into the form that Send takes.
std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace

TkVolcomp::TkVolcomp(fw::ComponentHost& host, const StandinScript& script)
    : StandinObject(kProgId, script, Reporting::ErrorObject),
      m_map(std::make_shared<TkCompMap>(host, script)), m_controller(script.Folder()) {
    using fw::InvokeKind;
    Member("ReadCompFile", InvokeKind::Method, [this](fw::DispatchCall& c) { return ReadCompFile(c); });
    Member("WriteCompFile", InvokeKind::Method, [this](fw::DispatchCall& c) { return WriteCompFile(c); });
    Member("MergeMap", InvokeKind::Method, [this](fw::DispatchCall& c) { return MergeMap(c); });
    Member("DownLoadVolcomp", InvokeKind::Method, [this](fw::DispatchCall& c) { return DownLoadVolcomp(c); });
    Member("UpLoadVolComp", InvokeKind::Method, [this](fw::DispatchCall& c) { return UpLoadVolComp(c); });
    // Both download members share one body. The member name reaches only the log line, and the
    // bytes are sent unchanged either way.
    Member("DownLoadBinaryFile", InvokeKind::Method,
           [this](fw::DispatchCall& c) { return DownLoadFileAs(c, "DownLoadBinaryFile"); });
    Member("DownLoadASCIIFile", InvokeKind::Method,
           [this](fw::DispatchCall& c) { return DownLoadFileAs(c, "DownLoadASCIIFile"); });
    // DownloadFile sends the constants to the controller and UploadFile fetches them; only the
    // flag tells the two apart.
    Member("DownloadFile", InvokeKind::Method,
           [this](fw::DispatchCall& c) { return TransferConstants(c, true); });
    Member("UploadFile", InvokeKind::Method,
           [this](fw::DispatchCall& c) { return TransferConstants(c, false); });
    Member("Map", InvokeKind::PropertyGet, [this](fw::DispatchCall& c) {
        // Hands out the held object itself, so a script that changes the returned map changes this
        // Volcomp's map.
        c.Return(fw::DispatchPtr(m_map));
        return fw::ComResult::Ok;
    });
    for (InvokeKind kind : {InvokeKind::PropertyPut, InvokeKind::PropertyPutRef})
        Member("Map", kind, [this](fw::DispatchCall& c) {
            fw::DispatchPtr object;
            if (!c.Expect(1) || !c.Get(0, object))
                return c.Status();
            // Only an object of this component's own CompMap class is taken. Any other dispatch
            // object fails the cast, and the held map stays.
            auto map = std::dynamic_pointer_cast<TkCompMap>(object);
            if (!map)
                return Failure(c, "The object given as Map is not a TKVolcomp.CompMap.");
            m_map = map;
            return fw::ComResult::Ok;
        });
}

std::string TkVolcomp::What(const char* member, const std::string& detail) const {
    // For example, member "MergeMap" with detail "a.cmp" gives the source name followed by
    // ".MergeMap a.cmp". An empty detail drops the trailing space.
    std::string what = Source() + "." + member;
    return detail.empty() ? what : what + " " + detail;
}

// Read failures and parse failures get different messages, and both name the path. Callers pass a
// fresh map and drop it on failure.
bool TkVolcomp::ReadMapFile(const std::string& path, CmpMap& map, std::string& error) const {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!fw::ReadFileBytes(path, bytes, &why)) {
        error = "The file " + path + " could not be read. " + why;
        return false;
    }
    if (!map.Parse(std::string(bytes.begin(), bytes.end()), why)) {
        error = "The file " + path + " is not a VolComp map (" + why + ").";
        return false;
    }
    return true;
}

// ReadCompFile (path, machine type out, number of increments out).
fw::ComResult TkVolcomp::ReadCompFile(fw::DispatchCall& c) {
    std::string path, error;
    // Three arguments are required but only the path is read; slots 1 and 2 receive the header as
    // out parameters.
    if (!c.Expect(3) || !c.Get(0, path))
        return c.Status();
    CmpMap map;
    if (!ReadMapFile(path, map, error))
        return Failure(c, error);
    // The outs are set before the held map is replaced, so a failing out leaves the old map held.
    if (!c.SetOut(1, fw::Variant(map.machineType)) || !c.SetOut(2, fw::Variant(map.increments)))
        return c.Status();
    m_map->Data() = std::move(map);
    return fw::ComResult::Ok;
}

// WriteCompFile (path, machine type out, number of increments out).
fw::ComResult TkVolcomp::WriteCompFile(fw::DispatchCall& c) {
    std::string path, why;
    if (!c.Expect(3) || !c.Get(0, path))
        return c.Status();
    const CmpMap& map = m_map->Data();
    // Here the outs are set before the write, so a failed write still fills them with the held
    // header.
    if (!c.SetOut(1, fw::Variant(map.machineType)) || !c.SetOut(2, fw::Variant(map.increments)))
        return c.Status();
    if (!fw::WriteFileAtomic(path, map.Text(), &why))
        return Failure(c, "The file " + path + " could not be written. " + why);
    return fw::ComResult::Ok;
}

// MergeMap (map index, correction map, new path): merges into the held map and writes it to the path.
fw::ComResult TkVolcomp::MergeMap(fw::DispatchCall& c) {
    int16_t index;
    fw::DispatchPtr object;
    std::string path, error;
    if (!c.Expect(3) || !c.Get(0, index) || !c.Get(1, object) || !c.Get(2, path))
        return c.Status();
    auto correction = std::dynamic_pointer_cast<TkCompMap>(object);
    if (!correction)
        return Failure(c, "The correction map is not a TKVolcomp.CompMap.");
    // Merging into a copy keeps the held map as it was if Merge or the write fails. The held map
    // is replaced only once the file holds the merged map.
    CmpMap merged = m_map->Data();
    if (!merged.Merge(index, correction->Data(), error))
        return Failure(c, error);
    if (!fw::WriteFileAtomic(path, merged.Text(), &error))
        return Failure(c, "The file " + path + " could not be written. " + error);
    m_map->Data() = std::move(merged);
    return fw::ComResult::Ok;
}

// DownLoadVolcomp (path, port, flag): sends a ".cmp" map to the controller.
fw::ComResult TkVolcomp::DownLoadVolcomp(fw::DispatchCall& c) {
    std::string path, error;
    int16_t port, flag;
    if (!c.Expect(3) || !c.Get(0, path) || !c.Get(1, port) || !c.Get(2, flag))
        return c.Status();
    CmpMap map;
    // The file must parse as a map. What is sent is the map as Text() renders it, not the file's
    // raw bytes, and the flag goes only into the log line.
    if (!ReadMapFile(path, map, error))
        return Failure(c, error);
    if (!m_controller.Send(port, kControllerMap, Bytes(map.Text()),
                           What("DownLoadVolcomp", fw::Format("%s flag %d", path.c_str(), flag)), error))
        return Failure(c, error);
    return fw::ComResult::Ok;
}

// UpLoadVolComp (path, port): reads the controller's map into the held map and into the file.
fw::ComResult TkVolcomp::UpLoadVolComp(fw::DispatchCall& c) {
    std::string path, error;
    int16_t port;
    if (!c.Expect(2) || !c.Get(0, path) || !c.Get(1, port))
        return c.Status();
    std::vector<uint8_t> bytes;
    if (!m_controller.Receive(port, kControllerMap, bytes, What("UpLoadVolComp", path), error))
        return Failure(c, error);
    CmpMap map;
    // The received bytes are parsed before anything is written, so a damaged controller map
    // reaches neither the file nor the held map.
    if (!map.Parse(std::string(bytes.begin(), bytes.end()), error))
        return Failure(c, "The controller's map is damaged (" + error + ").");
    if (!fw::WriteFileAtomic(path, map.Text(), &error))
        return Failure(c, "The file " + path + " could not be written. " + error);
    m_map->Data() = std::move(map);
    return fw::ComResult::Ok;
}

// DownLoadBinaryFile / DownLoadASCIIFile (controller file name, local path, port).
fw::ComResult TkVolcomp::DownLoadFileAs(fw::DispatchCall& c, const char* member) {
    std::string name, path, error;
    int16_t port;
    if (!c.Expect(3) || !c.Get(0, name) || !c.Get(1, path) || !c.Get(2, port))
        return c.Status();
    std::vector<uint8_t> bytes;
    // Unlike DownLoadVolcomp, this sends the file as read, under the controller name the caller
    // chose.
    if (!fw::ReadFileBytes(path, bytes, &error))
        return Failure(c, "The file " + path + " could not be read. " + error);
    if (!m_controller.Send(port, name, bytes, What(member, path), error))
        return Failure(c, error);
    return fw::ComResult::Ok;
}

// DownloadFile / UploadFile (port): the controller constants, kept in the stand-in's own file.
fw::ComResult TkVolcomp::TransferConstants(fw::DispatchCall& c, bool toController) {
    int16_t port;
    std::string error;
    if (!c.Expect(1) || !c.Get(0, port))
        return c.Status();
    // The local copy is "<script folder>/constants.dat", while the controller's copy lies at
    // "<script folder>/COM<port>/CONSTANTS.DAT".
    const std::string local = fw::Paths::Join(Script().Folder(), kLocalConstants);
    std::vector<uint8_t> bytes;
    if (toController) {
        if (!fw::ReadFileBytes(local, bytes, &error))
            return Failure(c, "The constants file " + local + " could not be read. " + error);
        if (!m_controller.Send(port, kControllerConstants, bytes, What("DownloadFile", local), error))
            return Failure(c, error);
        return fw::ComResult::Ok;
    }
    if (!m_controller.Receive(port, kControllerConstants, bytes, What("UploadFile", local), error))
        return Failure(c, error);
    // Uploading overwrites the local constants file with what the controller holds.
    if (!fw::WriteFileAtomic(local, bytes, &error))
        return Failure(c, "The constants file " + local + " could not be written. " + error);
    return fw::ComResult::Ok;
}
