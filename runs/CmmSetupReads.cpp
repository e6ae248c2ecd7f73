/*
 * Helpers for set-up reads of the CMM: a read retried once, a list of names joined into a
 * sentence, and a message followed by the CMM's last error text without its trailing line breaks.
 */
#include "runs/CmmSetupReads.h"

#include "cmm/CMMCtrl.h"

bool CCmmSetupReads::ReadTwice(const std::function<enCMMStatus()>& read) {
    // The second read runs only when the first did not answer CMM_READY.
    return read() == CMM_READY || read() == CMM_READY;
}

std::string CCmmSetupReads::Listed(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

std::string CCmmSetupReads::WithCmmText(const std::string& text, CCMMCtrl* cmm) {
    std::string cmmText = cmm ? cmm->GetLastError() : std::string();
    while (!cmmText.empty() && (cmmText.back() == '\n' || cmmText.back() == '\r'))
        cmmText.pop_back();
    return cmmText.empty() ? text : text + "\n\n" + cmmText;
}
