#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Tells the jog-box keys that a CMM controller or a level sends on its serial line from the data:
// each key arrives as one block of its own that starts with 0x8F ("done", "delete point", or
// "print" followed by the text the operator wants noted).
class JogBoxFilter {
public:
    static constexpr unsigned char kLead = 0x8F;

    enum class Key { None, Done, DeletePoint, Print };

    struct Packet {
        Key key = Key::None;
        std::string text; // the print key's text, trimmed of white space at both ends
    };

    // What one block of received bytes is; Key::None means data.
    static Packet Classify(const unsigned char* block, size_t n);
    // The private message that announces the key to the registered window.
    static uint32_t MessageId(Key key);
};
