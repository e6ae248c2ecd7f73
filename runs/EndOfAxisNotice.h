#pragma once

#include "framework/core/Notifier.h"

#include <string>

// The notice at the end of a measured axis: handed to the notification destination (an e-mail
// address, or this computer's desktop) and shown to the operator in one box once the sending has
// ended, with the cause appended when the notice did not go. That this computer cannot deliver
// notices at all is told once a program run.
class CEndOfAxisNotice {
public:
    struct Box {
        std::string text;
        unsigned style = 0;
    };

    // Sends the notice and shows its box when the outcome is known; without a sender (a headless
    // program) the box comes at once.
    static void Show(const std::string& text);
    // The box for the notice and the outcome of sending it. missingTold says whether a missing
    // service was told in this program run already; it is set when this box tells it.
    static Box BoxFor(const std::string& text, const fw::Notifier::Result& outcome, bool& missingTold);
};
