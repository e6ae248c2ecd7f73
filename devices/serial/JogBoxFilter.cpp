/*
 * Recognises jog-box key blocks by the lead byte and the bytes after it, and maps each key to the
 * private message that announces it.
 */
#include "devices/serial/JogBoxFilter.h"

#include "framework/core/Messages.h"

#include <cstring>

JogBoxFilter::Packet JogBoxFilter::Classify(const unsigned char* block, size_t n) {
    Packet packet;
    if (n == 0 || block[0] != kLead)
        return packet;
    // Exactly four bytes: lead, 'P', lead, then 'M' for done or 'S' for delete point; any other
    // four-byte block is data.
    if (n == 4) {
        if (block[1] == 'P' && block[2] == kLead && block[3] == 'M')
            packet.key = Key::Done;
        else if (block[1] == 'P' && block[2] == kLead && block[3] == 'S')
            packet.key = Key::DeletePoint;
        return packet;
    }
    // Requires at least one byte after the lead and "zPOS".
    if (n > 5 && std::memcmp(block + 1, "zPOS", 4) == 0) {
        // The text ends at the block's end or at a zero byte, whichever comes first.
        const char* text = reinterpret_cast<const char*>(block + 5);
        std::string s(text, strnlen(text, n - 5));
        const char* blanks = " \t\r\n\v\f";
        const size_t first = s.find_first_not_of(blanks);
        // " part 7\r\n" becomes "part 7"; text made only of blanks becomes empty.
        packet.text = first == std::string::npos ? std::string()
                                                 : s.substr(first, s.find_last_not_of(blanks) - first + 1);
        packet.key = Key::Print;
    }
    return packet;
}

uint32_t JogBoxFilter::MessageId(Key key) {
    switch (key) {
    case Key::Done:
        return fw::msg::kJogKeyDone;
    case Key::DeletePoint:
        return fw::msg::kJogKeyDeletePoint;
    case Key::Print:
        return fw::msg::kJogKeyPrint;
    case Key::None:
        break;
    }
    return 0;
}
