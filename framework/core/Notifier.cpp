#include "framework/core/Notifier.h"

#include "framework/core/Format.h"
#include "framework/core/Process.h"

#include <algorithm>
#include <cctype>
#include <unistd.h>

namespace fw {

namespace {

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One address of printable characters without blanks, quotes, brackets or separators, so that it
// can neither end the "To:" header nor name a second recipient.
bool IsPlainAddress(const std::string& address) {
    const size_t at = address.find('@');
    if (at == 0 || at == std::string::npos || at + 1 == address.size() ||
        address.find('@', at + 1) != std::string::npos)
        return false;
    return std::all_of(address.begin(), address.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f && std::string_view(",;:<>()[]\"\\").find(c) == std::string_view::npos;
    });
}

Notifier::Result Outcome(Notifier::Delivery delivery, const char* program, const Process::Result& run,
                         int waitMs) {
    Notifier::Result result{delivery, false, {}};
    if (!run.started) {
        result.error = Format("%s could not be started: %s", program, run.errorText.c_str());
        result.serviceMissing = true;
    } else if (!run.finished) {
        // Still running: whether it will hand the notice on is not known, so it is not "sent".
        result.error = Format("%s did not end within %g s; whether the notice went is not known.", program,
                              waitMs / 1000.0);
    } else if (run.exitCode != 0) {
        result.error = Format("%s ended with exit code %i.", program, run.exitCode);
        // The desktop's program fails only when no notification service answers it; a mail
        // program's failure may be this message's own (its address).
        result.serviceMissing = delivery == Notifier::Delivery::Desktop;
    } else {
        result.sent = true;
    }
    return result;
}

} // namespace

Notifier::Delivery Notifier::DeliveryFor(const std::string& destination) {
    std::string trimmed = Trimmed(destination);
    std::string lower = trimmed;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (trimmed.empty() || lower == "local")
        return Delivery::Desktop;
    return IsPlainAddress(trimmed) ? Delivery::Mail : Delivery::Refused;
}

std::string Notifier::MailMessage(const std::string& address, const std::string& text) {
    return "To: " + Trimmed(address) + "\nSubject: " + kSubject +
           "\nMIME-Version: 1.0\nContent-Type: text/plain; charset=ISO-8859-1\nContent-Transfer-Encoding: "
           "8bit\n\n" +
           text + (text.empty() || text.back() != '\n' ? "\n" : "");
}

std::string Notifier::MailProgram() {
    const std::string found = Process::FindInPath(kMailProgram);
    if (!found.empty())
        return found;
    // Debian's mail transfer agents put it in sbin, which a user's PATH does not hold.
    for (const char* place : {"/usr/sbin/sendmail", "/usr/lib/sendmail"})
        if (access(place, X_OK) == 0)
            return place;
    return kMailProgram;
}

Notifier::Result Notifier::Send(const std::string& destination, const std::string& text, int waitMs) {
    switch (DeliveryFor(destination)) {
    case Delivery::Desktop:
        return Outcome(Delivery::Desktop, kDesktopProgram,
                       Process::Run({kDesktopProgram, "--", "Orvane", text}, {}, waitMs), waitMs);
    case Delivery::Mail:
        // "-i": a line of a single dot in the text must not end the message early.
        return Outcome(
            Delivery::Mail, kMailProgram,
            Process::RunWithInput({MailProgram(), "-t", "-i"}, MailMessage(destination, text), waitMs),
            waitMs);
    case Delivery::Refused:
        break;
    }
    return {
        Delivery::Refused, false,
        Format("\"%s\" is not an e-mail address, so no notice can be sent to it.\nEnter one address such as "
               "name@example.com, or leave the destination empty (or \"local\") for a notice on this "
               "computer's desktop.",
               destination.c_str())};
}

} // namespace fw
