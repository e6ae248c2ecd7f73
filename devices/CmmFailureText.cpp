#include "devices/CmmFailureText.h"

#include "framework/core/Format.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"

namespace {

// A driver's cause may end its line; here it stands inside the sentence.
std::string WithCause(unsigned id, const std::string& cause) {
    std::string why = cause;
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r'))
        why.pop_back();
    return fw::Format(fw::LoadString(id).c_str(), why.empty() ? "" : (" (" + why + ")").c_str());
}

} // namespace

std::string CCmmFailureText::LinkLostText(const std::string& cause) {
    return WithCause(ids::kStrCmmLinkLost, cause);
}

std::string CCmmFailureText::NoAnswerText(const std::string& cause) {
    return WithCause(ids::kStrCmmNoAnswerInTime, cause);
}

std::string CCmmFailureText::KeptSendingText(int units) {
    return fw::Format(fw::LoadString(ids::kStrCmmKeptSending).c_str(), units);
}

std::string CCmmFailureText::PositionRead(enCMMStatus status, const std::string& cause) {
    if (LinkLost(status))
        return LinkLostText(cause);
    return fw::LoadString(ids::kStrCmmPositionError) + cause;
}
