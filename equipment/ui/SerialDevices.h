#pragma once

#include <string>
#include <vector>

// The serial devices of this machine and which of them each port "COMn" stands for. The
// equipment settings keep port numbers; the settings section "Ports" maps a number to a device
// (COM3=/dev/serial/by-id/usb-FTDI_...), and a number without a mapping is /dev/ttyS<n-1>.
class CSerialDevices {
public:
    struct Device {
        std::string path;        // the stable name: /dev/serial/by-id/... for USB adapters
        std::string description; // what the system says the device is
    };

    // The serial devices the system knows of, sorted by path.
    static std::vector<Device> List();
    // The device the port stands for now.
    static std::string DeviceOf(unsigned port);
    // Makes the port stand for the device; an empty path goes back to the default device.
    static void Map(unsigned port, const std::string& path);
    // A USB adapter's stable name in /dev/serial/by-id that points to the device, else the device.
    static std::string StableName(const std::string& device,
                                  const std::string& byIdFolder = "/dev/serial/by-id");
};
