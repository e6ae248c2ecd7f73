/*
 * Enumerates serial ports through libserialport and gives USB adapters their by-id name. It also
 * reads and writes the COMn-to-device mapping kept in the settings section "Ports". DeviceOf
 * leaves the actual lookup to Win32Port.
 */
#include "equipment/ui/SerialDevices.h"

#include "devices/serial/Win32Port.h"
#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/SettingsStore.h"

#include <libserialport.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kPortsSection = "Ports";

} // namespace

std::string CSerialDevices::StableName(const std::string& device, const std::string& byIdFolder) {
    namespace fs = std::filesystem;
    // Errors are caught in error codes rather than thrown, so a missing device or folder returns
    // the device name unchanged.
    std::error_code ec;
    const fs::path target = fs::canonical(device, ec);
    if (ec)
        return device;
    // Each folder entry is resolved and compared with the resolved device, and the first match
    // found wins; for example, an entry that resolves to /dev/ttyUSB0 matches the device
    // /dev/ttyUSB0. An iteration error ends the search.
    for (fs::directory_iterator it(byIdFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code linkError;
        if (fs::canonical(it->path(), linkError) == target && !linkError)
            return it->path().string();
    }
    return device;
}

std::vector<CSerialDevices::Device> CSerialDevices::List() {
    std::vector<Device> devices;
    sp_port** ports = nullptr;
    if (sp_list_ports(&ports) != SP_OK)
        return devices;
    // The list is null-terminated. Entries without a name are skipped, and a missing description
    // becomes an empty string.
    for (sp_port** p = ports; *p; ++p) {
        const char* name = sp_get_port_name(*p);
        const char* description = sp_get_port_description(*p);
        if (!name)
            continue;
        Device device{name, description ? description : ""};
        if (sp_get_port_transport(*p) == SP_TRANSPORT_USB)
            device.path = StableName(device.path);
        devices.push_back(std::move(device));
    }
    // The list is freed before sorting; each Device already holds its own std::string copies of
    // the texts.
    sp_free_port_list(ports);
    std::sort(devices.begin(), devices.end(),
              [](const Device& a, const Device& b) { return a.path < b.path; });
    return devices;
}

std::string CSerialDevices::DeviceOf(unsigned port) {
    return Win32Port::DevicePathOf(fw::Format("COM%u", port));
}

void CSerialDevices::Map(unsigned port, const std::string& path) {
    fw::SettingsStore* settings = fw::Context().settings;
    // Without a settings store the call does nothing.
    if (!settings)
        return;
    const std::string name = fw::Format("COM%u", port);
    if (path.empty())
        settings->Remove(kPortsSection, name);
    else
        settings->SetText(kPortsSection, name, path);
}
