/*
 * Merges requested serial line settings into the current ones: each argument equal to kUnchanged
 * keeps its field, and the five line and handshake values are stored only as 0 or 1, any nonzero
 * value counting as 1.
 */
#include "devices/serial/Settings.h"

#include <cctype>

void Settings::Adjust(long baudRate, int parity, int wordLength, int stopBits, int dtr, int rts, int xonXoff,
                      int rtsCts, int dtrDsr) {
    if (baudRate != kUnchanged)
        BaudRate = baudRate;
    if (parity != kUnchanged)
        Parity = char(std::toupper(static_cast<unsigned char>(parity)));
    if (wordLength != kUnchanged)
        WordLength = wordLength;
    if (stopBits != kUnchanged)
        StopBits = stopBits;
    if (dtr != kUnchanged)
        Dtr = dtr != 0 ? 1 : 0;
    if (rts != kUnchanged)
        Rts = rts != 0 ? 1 : 0;
    if (xonXoff != kUnchanged)
        XonXoff = xonXoff != 0 ? 1 : 0;
    if (rtsCts != kUnchanged)
        RtsCts = rtsCts != 0 ? 1 : 0;
    if (dtrDsr != kUnchanged)
        DtrDsr = dtrDsr != 0 ? 1 : 0;
}
