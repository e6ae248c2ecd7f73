#include "cmm/SerialLineCheck.h"

#include "devices/serial/RS232.h"

int CSerialLineCheck::Gone(RS232& port) {
    if (const int status = port.ErrorStatus(); IsGoneCode(status))
        return status;
    // Setting the line to the settings it has changes nothing on a line that is there; a device
    // that hung up refuses it.
    const int rc = port.Set();
    return IsGoneCode(rc) ? rc : 0;
}

bool CSerialLineCheck::IsGoneCode(int code) {
    return code >= RS232_ERROR && code <= RS232_NEXT_FREE_ERROR;
}
