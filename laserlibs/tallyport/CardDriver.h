#pragma once

#include "laserlibs/tallyport/TallyportApi.h"

#include <cstdint>
#include <vector>

// The kernel driver that gives a user program the I/O ports of an ISA card: the device is opened,
// its version asked, the card's port ranges registered for exclusive use (a card handle comes back),
// single bytes moved through them, and the card unregistered again.
class TALLYPORT_API CardDriver {
public:
    // One I/O range of a card: its first port and its length in bytes.
    struct IoItem {
        uint32_t port = 0;
        uint32_t bytes = 0;
    };

    virtual ~CardDriver() = default;

    virtual bool OpenDevice() = 0;
    virtual void CloseDevice() = 0;
    virtual uint32_t Version() = 0;
    // 0 when the ranges are taken or cannot be registered.
    virtual uint32_t RegisterCard(const std::vector<IoItem>& items, bool shareable) = 0;
    virtual void UnregisterCard(uint32_t card) = 0;
    virtual uint8_t ReadPortByte(uint32_t card, uint32_t port) = 0;
    virtual void WritePortByte(uint32_t card, uint32_t port, uint8_t value) = 0;
};
