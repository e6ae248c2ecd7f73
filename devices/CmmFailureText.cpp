#include "devices/CmmFailureText.h"

#include "framework/core/Format.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"

namespace {

std::string WithoutLineEnds(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r'))
        trimmed.pop_back();
    return trimmed;
}

// A driver's cause may end its line; here it stands inside the sentence, in brackets.
std::string Cause(const std::string& cause) {
    const std::string why = WithoutLineEnds(cause);
    return why.empty() ? std::string() : " (" + why + ")";
}

// What came off the line, as a message can show it: a control byte as its code.
std::string Shown(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7F ? fw::Format("\\x%02X", byte) : std::string(1, c);
    }
    return shown;
}

} // namespace

std::string CCmmFailureText::LinkLostText(const std::string& cause) {
    const std::string format = fw::LoadString(ids::kStrCmmLinkLost);
    // A cause the driver already told as a lost line (with other errors before it, perhaps).
    const std::string advice = format.substr(format.find("%s") + 2);
    if (cause.find(advice) != std::string::npos)
        return WithoutLineEnds(cause);
    return fw::Format(format.c_str(), Cause(cause).c_str());
}

std::string CCmmFailureText::StatusRequest() {
    return fw::LoadString(ids::kStrCmmStatusRequest);
}

std::string CCmmFailureText::CommandRequest(const std::string& command) {
    return fw::Format(fw::LoadString(ids::kStrCmmCommandRequest).c_str(), Shown(command).c_str());
}

std::string CCmmFailureText::NoAnswerText(const std::string& request, const std::string& cause) {
    return fw::Format(fw::LoadString(ids::kStrCmmNoAnswerInTime).c_str(), request.c_str(),
                      Cause(cause).c_str());
}

std::string CCmmFailureText::DamagedStatusText(const std::string& answer) {
    return fw::Format(fw::LoadString(ids::kStrCmmDamagedStatus).c_str(), Shown(answer).c_str());
}

std::string CCmmFailureText::KeptSendingText(int units) {
    return fw::Format(fw::LoadString(ids::kStrCmmKeptSending).c_str(), units);
}

std::string CCmmFailureText::PositionRead(enCMMStatus status, const std::string& cause) {
    if (LinkLost(status))
        return LinkLostText(cause);
    return fw::LoadString(ids::kStrCmmPositionError) + cause;
}
