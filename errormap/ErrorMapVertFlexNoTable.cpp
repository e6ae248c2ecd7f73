#include "errormap/ErrorMapVertFlexNoTable.h"

#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

int CErrorMapVertFlexNoTable::ComputeErrorMap(std::string& message) {
    // The notice is the whole report; a failure keeps callers from writing a map without arrays.
    message.clear();
    fw::MessageBox(
        "Error Map Creation for vertical CMM's with no\nflexibility and rotary table is not implemented.",
        fw::MB_OK | fw::MB_ICONEXCLAMATION);
    return 0;
}
