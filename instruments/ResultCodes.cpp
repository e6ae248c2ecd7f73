/*
 * Maps the instr result codes to the texts used as error causes, by a linear search of one fixed
 * table.
 */
#include "instruments/ResultCodes.h"

namespace instr {

namespace {

struct CodeText {
    int code;
    const char* text;
};

// One entry per negative code of the header; success (1) and 0 have none. The four device-setting
// codes, -103 to -106, share one text, so the text alone cannot tell them apart.
const CodeText kTexts[] = {
    {kErrArgument, "Argument outside the set the operation accepts."},
    {kErrNotAvailable, "Setting not available on this device."},
    {kErrNotSupported, "Operation not supported by this driver."},
    {kErrNotConnected, "Instrument not connected."},
    {kErrNotInitialized, "Instrument not initialized."},
    {kErrHWInterface, "Unsupported hardware interface string."},
    {kErrConfigFile, "Configuration file not loaded."},
    {kErrConnect, "Connecting the instrument failed."},
    {kErrDisconnect, "Disconnecting the instrument failed."},
    {kErrInitialize, "Initializing the instrument failed."},
    {kErrHWEmpty, "The hardware interface string is empty."},
    {kErrHWField, "A field of the hardware interface string is missing."},
    {kErrHWPort, "The port number of the hardware interface string is missing or not above 0."},
    {kErrHWBaudRate, "The baud rate of the hardware interface string is not supported."},
    {kErrHWDataBits, "The data bits of the hardware interface string are not above 0."},
    {kErrHWStopBits, "The stop bits of the hardware interface string are not 1, 1.5 or 2."},
    {kErrHWParity, "The parity of the hardware interface string is not one of E, M, N, O, S."},
    {kErrRead, "Reading the device failed."},
    {kErrNoReply, "No reply from the device within the time-out."},
    {kErrReset, "Reset failed."},
    {kErrEnvMode, "Setting the environment mode or reading the environment failed."},
    {kErrEnvManual, "Setting the manual environment data failed."},
    {kErrDeviceSetting1, "Setting a value on the device failed."},
    {kErrDeviceSetting2, "Setting a value on the device failed."},
    {kErrDeviceSetting3, "Setting a value on the device failed."},
    {kErrDeviceSetting4, "Setting a value on the device failed."},
    {kErrFilter, "Setting the filter or the sliding-window size failed."},
    {kErrMeasMode, "Setting the measurement mode failed."},
    {kErrUnits, "Setting the units failed."},
    {kErrExpCoeff, "Setting the expansion coefficient failed."},
    {kErrPreset, "Presetting the reading failed."},
    {kErrDeadPath, "Setting the dead path failed."},
    {kErrCapture, "Capturing a reading failed."},
    {kErrEnvData, "Setting the environment data failed."},
    {kErrTaskBusy, "The recording task is busy."},
    {kErrNoStatusReply, "No reply to a status or environment query."},
    {kErrGetDirSense, "The device reports no valid direction sense."},
    {kErrGetEnvMode, "The device reports no valid environment mode."},
    {kErrGetFilter, "The device reports no valid filter."},
    {kErrGetMeasMode, "The device reports no valid measurement mode."},
    {kErrGetUnits, "The device reports no valid units."},
    {kErrGetRange, "The device reports no valid range."},
    {kErrTaskCreate, "Creating the recording task failed."},
    {kErrTaskDelete, "Deleting the recording task failed."},
};

} // namespace

// Returns the text of the first entry whose code matches; for example, -32 gives the port-number
// text. A number not in the table, such as 1, 0 or -5, gives an empty string.
std::string ResultText(int code) {
    for (const CodeText& t : kTexts)
        if (t.code == code)
            return t.text;
    return std::string();
}

} // namespace instr
