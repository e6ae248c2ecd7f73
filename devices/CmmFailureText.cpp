#include "devices/CmmFailureText.h"

#include "framework/core/StringTable.h"
#include "resources/StringIds.h"

std::string CCmmFailureText::LinkLostText(const std::string& cause) {
    // A driver's cause may end its line; here it stands inside the sentence.
    std::string why = cause;
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r'))
        why.pop_back();
    std::string text = "The connection to the CMM controller was lost";
    if (!why.empty())
        text += " (" + why + ")";
    return text +
           ".\n\nCheck that the controller is switched on and its cable is plugged in, then connect the "
           "CMM again: Tools > Equipment Manager (F10), the CMM, Connect.";
}

std::string CCmmFailureText::PositionRead(enCMMStatus status, const std::string& cause) {
    if (LinkLost(status))
        return LinkLostText(cause);
    return fw::LoadString(ids::kStrCmmPositionError) + cause;
}
