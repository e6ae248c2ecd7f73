/*
 * Checks the serial number a map or document names against the one the connected controller
 * reports, and asks the operator before a mismatching send. A blank name, a blank report or an
 * unavailable report passes unasked.
 */
#include "errormap/SerialCheck.h"

#include "cmm/CMMCtrl.h"
#include "cmm/brenmoor/ProtocolBrenmoor.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

namespace {

// What a driver says when it cannot ask the controller.
constexpr const char* kInfoNotAvailable = "Info not available";

// Strips leading and trailing blanks, tabs, CR and LF. An empty or all-blank text gives an empty
// string, because find_first_not_of then returns npos.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

bool CSerialCheck::MayBeSent(CCMMCtrl& cmm, const std::string& named, const char* question) {
    const std::string made = Trimmed(named);
    if (made.empty())
        return true;
    const std::string reported = Trimmed(cmm.GetCmmSerialNo());
    if (reported.empty() || reported == kInfoNotAvailable)
        return true;
    // A serial number the program gave this controller comes back as the controller keeps it.
    const std::string expected =
        dynamic_cast<CProtocolBrenmoor*>(&cmm) ? CProtocolBrenmoor::StoredSerialNo(made) : made;
    // The names are compared only after trimming, and for a Brenmoor driver only after
    // StoredSerialNo has converted the named one.
    if (expected == reported)
        return true;
    if (fw::MessageBox(fw::Format(question, made.c_str(), reported.c_str()),
                       fw::MB_YESNO | fw::MB_ICONQUESTION | fw::MB_DEFBUTTON2) == fw::IDYES)
        return true;
    // Reached only on No, which is the default button, so the operator learns that the controller
    // was left as it was.
    fw::MessageBox(kNothingSent, fw::MB_ICONINFORMATION);
    return false;
}
