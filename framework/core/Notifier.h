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
    };
    static Result Send(const std::string& destination, const std::string& text);
    // Send in the shape of the application context's sendNotice.
    static bool SendNotice(const std::string& destination, const std::string& text, std::string& error);
};

} // namespace fw
