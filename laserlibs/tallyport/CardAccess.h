#pragma once

#include "laserlibs/tallyport/CardDriver.h"

#include <cstdint>
#include <string>

// The PC10 card as the kernel driver holds it: the device opened and the card's data and status
// ports registered. One connection owns one registration; the registration is exclusive.
struct CardConnection {
    CardDriver* driver = nullptr;
    bool deviceOpen = false;
    uint32_t card = 0; // 0: not registered

    bool IsOpen() const { return card != 0; }
};

// The card's I/O items as CardOpen registers them.
enum CardItem : int { kDataPort = 0, kStatusPort = 1 };

// Opens the device, checks the driver version and registers the card. On failure everything that
// was opened is released again and error holds the cause.
bool CardOpen(CardDriver* driver, CardConnection& connection, std::string& error);
// Unregisters the card and closes the device.
void CardClose(CardConnection& connection);

// One byte from or to an item of the card at an offset.
uint8_t CardReadByte(const CardConnection& connection, CardItem item, uint32_t offset = 0);
void CardWriteByte(const CardConnection& connection, CardItem item, uint8_t value, uint32_t offset = 0);
