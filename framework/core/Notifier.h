#pragma once

#include <string>

namespace fw {

// Hands a notice (the end of a measured axis, the Options sheet's test) to the person who waits
// for it: by e-mail through the system's sendmail interface, or, when the destination is empty or
// "local", as a notice on this computer's desktop.
class Notifier {
public:
    enum class Delivery {
        Desktop, // the desktop's notification program
        Mail,    // sendmail -t, the message on its standard input
        Refused, // neither: a destination that is no plain e-mail address
    };
    static constexpr const char* kDesktopProgram = "notify-send";
    static constexpr const char* kMailProgram = "sendmail";
    static constexpr const char* kSubject = "Orvane Notification";
    // Both programs hand the notice on and end at once; one that hangs is not waited for longer.
    static constexpr int kWaitMs = 20000;

    static Delivery DeliveryFor(const std::string& destination);
    // The message sendmail reads: its headers, a blank line, the text.
    static std::string MailMessage(const std::string& address, const std::string& text);
    // sendmail from PATH, else where mail transfer agents put it; kMailProgram when nowhere, so
    // that starting it fails with the system's own reason.
    static std::string MailProgram();

    struct Result {
        Delivery delivery = Delivery::Refused;
        bool sent = false;
        std::string error; // why not, for the operator
        // This computer has no way to deliver it: the program is not there, or (on the desktop) no
        // notification service took the notice. Nothing the next notice does changes that.
        bool serviceMissing = false;
    };
    // Waits until the program has ended, for at most waitMs: only a program that ended with status
    // 0 has sent the notice. It takes seconds at times, so windows call it off their thread.
    static Result Send(const std::string& destination, const std::string& text, int waitMs = kWaitMs);
};

} // namespace fw
