/*
 * Holds the ISA card's two I/O ranges through the CardDriver interface. CardOpen opens the driver
 * device, checks its version and registers both ranges for exclusive use, and it undoes every step
 * taken if a later step fails. CardReadByte and CardWriteByte address a port as its item's base
 * plus an offset, and they do nothing while no card is registered. CardClose releases the
 * registration and then the device, and it leaves the connection empty.
 */
#include "laserlibs/tallyport/CardAccess.h"

namespace {

// Any driver whose Version() is below this number is refused.
constexpr uint32_t kMinimumDriverVersion = 412;
// These are the base ports of the data and status items, indexed by CardItem, and each item spans
// kItemBytes ports.
constexpr uint32_t kItemPorts[] = {0x2F0, 0x2F2};
constexpr uint32_t kItemBytes = 2;

} // namespace

bool CardOpen(CardDriver* driver, CardConnection& connection, std::string& error) {
    // The connection is reset but keeps the driver, so CardClose can release whatever is opened
    // below; a null driver fails like a device that will not open.
    connection = CardConnection{driver};
    if (!driver || !driver->OpenDevice()) {
        error = "Cannot open WinDriver device\n";
        return false;
    }
    connection.deviceOpen = true;
    if (driver->Version() < kMinimumDriverVersion) {
        // CardClose is called before error is set, so it cannot overwrite the cause.
        CardClose(connection);
        error = "error - incorrect WinDriver version\n";
        return false;
    }
    connection.card = driver->RegisterCard(
        {{kItemPorts[kDataPort], kItemBytes}, {kItemPorts[kStatusPort], kItemBytes}}, false);
    if (connection.card == 0) {
        CardClose(connection);
        error = "error - could not lock device, already in use\n";
        return false;
    }
    error.clear();
    return true;
}

void CardClose(CardConnection& connection) {
    if (connection.driver) {
        // The release runs in the reverse order of CardOpen and covers only the steps that
        // succeeded.
        if (connection.card != 0)
            connection.driver->UnregisterCard(connection.card);
        if (connection.deviceOpen)
            connection.driver->CloseDevice();
    }
    // The connection becomes empty with a null driver, so a second CardClose does nothing.
    connection = CardConnection{};
}

uint8_t CardReadByte(const CardConnection& connection, CardItem item, uint32_t offset) {
    // The port is the item's base plus the offset; for example, the status item at offset 1 is
    // 0x2F2 + 1 = 0x2F3. An unregistered connection reads 0.
    return connection.IsOpen() ? connection.driver->ReadPortByte(connection.card, kItemPorts[item] + offset)
                               : 0;
}

void CardWriteByte(const CardConnection& connection, CardItem item, uint8_t value, uint32_t offset) {
    if (connection.IsOpen())
        connection.driver->WritePortByte(connection.card, kItemPorts[item] + offset, value);
}
