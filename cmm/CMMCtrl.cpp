/*
 * Supplies the default bodies of the CMM interface: the connection test, the system info and
 * status texts, the overloads of MoveTo and GetPosition that forward X, Y, Z and W to the drivers'
 * four-value forms, and the check for control bytes in command text.
 */
#include "cmm/CMMCtrl.h"

#include "framework/core/StandinMark.h"

#include <algorithm>

unsigned CCMMCtrl::IsConnected() {
    // The port number doubles as the connected flag: 0 means not connected.
    return m_connectedPort;
}

std::string CCMMCtrl::GetSystemInfo() {
    return "CMM Type:\t" + GetCmmType() + "\nSerial Number:\t" + GetCmmSerialNo() + "\nManufacturer:\t" +
           GetCmmManufacturer();
}

std::string CCMMCtrl::GetSystemStatus() {
    if (!IsConnected())
        return "Offline";
    // GetStatus(0) asks for the status without resetting a controller in error; fw::MarkedStatus
    // marks the text when m_throughStandin is set.
    return fw::MarkedStatus(StatusText(GetStatus(0)), m_throughStandin);
}

std::string CCMMCtrl::StatusText(int status) {
    static const char* const kTexts[] = {
        "Ready",      "Busy",         "Error",  "Warning", "Unknown Command", "Canceled Command",
        "COMM Error", "COMM Warning", "Online", "Offline"};
    // The table has ten entries, so -1 or 10 give an empty text.
    if (status < 0 || status >= int(std::size(kTexts)))
        return std::string();
    return kTexts[status];
}

enCMMStatus CCMMCtrl::MoveTo(const tagCMMAXES& target, int queueWhileBusy) {
    return MoveTo(target.x, target.y, target.z, target.w, queueWhileBusy);
}

enCMMStatus CCMMCtrl::MoveTo(const tagCMMPOS& target, int queueWhileBusy) {
    return MoveTo(target.x, target.y, target.z, target.w, queueWhileBusy);
}

enCMMStatus CCMMCtrl::GetPosition(tagCMMAXES& position) {
    tagCMMPOS pos;
    const enCMMStatus result = GetPosition(pos);
    // The axes are copied even when the result is a failure.
    position.x = pos.x;
    position.y = pos.y;
    position.z = pos.z;
    position.w = pos.w;
    return result;
}

bool CCMMCtrl::IsCommandText(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x00 to 0x1F and 0x7F to 0x9F are rejected, so "A\r" and a tab both fail, while an
        // empty text passes.
        return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
    });
}
