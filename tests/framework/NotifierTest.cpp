/*
 * Checks how Notifier::Send picks a delivery from a destination, hands the text to the mail or
 * desktop program and reports the outcome. DeliveryFor sends blank or "local" destinations, in any
 * letter case and with spaces around them, to the desktop, sends one bare address to mail and
 * refuses everything else. The sending tests install fake programs through FakeProgramPath. It
 * records each program's arguments and input, and lets a test set an exit code, make a program
 * unstartable, or keep it running until Release.
 */
#include "framework/core/Notifier.h"

#include "tests/common/FakeProgram.h"

#include <gmock/gmock.h>

using fw::Notifier;
using testing::HasSubstr;

namespace {

// Spaces around the text are ignored, as the padded cases show. A space inside it, a comma, a
// semicolon, angle brackets, or anything but one @ with text on both sides refuses the
// destination.
TEST(Notifier, TheDestinationChoosesTheDelivery) {
    const struct {
        const char* destination;
        Notifier::Delivery delivery;
    } cases[] = {
        {"", Notifier::Delivery::Desktop},
        {"  ", Notifier::Delivery::Desktop},
        {"local", Notifier::Delivery::Desktop},
        {" Local ", Notifier::Delivery::Desktop},
        {"metrology@plant.example", Notifier::Delivery::Mail},
        {" j.doe+cmm@lab.example ", Notifier::Delivery::Mail},
        // Anything that could end the "To:" header or name another recipient is refused.
        {"a@b.example\nBcc: c@d.example", Notifier::Delivery::Refused},
        {"a@b.example\r", Notifier::Delivery::Refused},
        {"a@b.example, c@d.example", Notifier::Delivery::Refused},
        {"a@b.example;c@d.example", Notifier::Delivery::Refused},
        {"Name <a@b.example>", Notifier::Delivery::Refused},
        {"lab pc 1", Notifier::Delivery::Refused},
        {"lab-pc", Notifier::Delivery::Refused},
        {"@b.example", Notifier::Delivery::Refused},
        {"a@", Notifier::Delivery::Refused},
        {"a@b@c", Notifier::Delivery::Refused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Notifier::DeliveryFor(c.destination), c.delivery) << c.destination;
}

TEST(Notifier, MailGoesToSendmailOnItsInputAndDesktopNoticesToTheNotifier) {
    testing_support::FakeProgramPath path;
    path.Install(Notifier::kMailProgram, testing_support::FakeProgramPath::kReadsInput);
    path.Install(Notifier::kDesktopProgram);

    // The body holds a line with only a dot; the mail program's -i argument, expected below, keeps
    // that line from ending the message, so the rest still arrives.
    const Notifier::Result mail = Notifier::Send(" lab@plant.example ", "Axis done.\n.\nElapsed 2 min.");
    EXPECT_TRUE(mail.sent) << mail.error;
    EXPECT_EQ(mail.delivery, Notifier::Delivery::Mail);
    EXPECT_EQ(path.Args(Notifier::kMailProgram), "-t\n-i\n");
    EXPECT_EQ(
        path.Input(Notifier::kMailProgram),
        "To: lab@plant.example\nSubject: Orvane Notification\nMIME-Version: 1.0\nContent-Type: text/plain; "
        "charset=ISO-8859-1\nContent-Transfer-Encoding: 8bit\n\nAxis done.\n.\nElapsed 2 min.\n");
    // Empty shows the desktop program has not run, so a mail delivery raises no desktop notice as
    // well.
    EXPECT_EQ(path.Args(Notifier::kDesktopProgram), "");

    const Notifier::Result desktop = Notifier::Send("local", "Axis done.");
    EXPECT_TRUE(desktop.sent) << desktop.error;
    EXPECT_EQ(desktop.delivery, Notifier::Delivery::Desktop);
    // The record has one argument per line; -- ends the options, so a text starting with a dash is
    // not read as one.
    EXPECT_EQ(path.Args(Notifier::kDesktopProgram), "--\nOrvane\nAxis done.\n");
}

TEST(Notifier, FailuresComeBackWithTheirReason) {
    testing_support::FakeProgramPath path;
    // A refused destination fails before any program is needed; none is installed here.
    const Notifier::Result refused = Notifier::Send("a@b.example\nBcc: c@d.example", "text");
    EXPECT_FALSE(refused.sent);
    EXPECT_EQ(refused.delivery, Notifier::Delivery::Refused);
    EXPECT_THAT(refused.error, HasSubstr("is not an e-mail address"));

    path.Install(Notifier::kDesktopProgram, testing_support::FakeProgramPath::kIgnoresInput, 1);
    EXPECT_EQ(Notifier::Send("", "text").error, "notify-send ended with exit code 1.");

    // An unstartable program reports the system's reason for the failed start.
    path.InstallUnstartable(Notifier::kMailProgram);
    const Notifier::Result missing = Notifier::Send("lab@plant.example", "text");
    EXPECT_FALSE(missing.sent);
    EXPECT_EQ(missing.error, "sendmail could not be started: No such file or directory");
}

// A computer that cannot deliver notices at all: the program is not there, or the desktop has no
// notification service (the desktop's program fails for nothing else). A mail program's failure may
// be the message's own, and a refused destination is the operator's to mend.
TEST(Notifier, OnlyAMissingProgramOrDesktopServiceIsAMissingService) {
    const struct {
        const char* destination;
        const char* program; // installed with the exit code, none: one that cannot start
        int exitCode;
        bool missing;
    } cases[] = {
        {"local", Notifier::kDesktopProgram, 1, true},
        {"local", Notifier::kDesktopProgram, 0, false},
        {"nobody@plant.example", Notifier::kMailProgram, 67, false},
        {"a@b.example\nBcc: c@d.example", nullptr, 0, false},
        {"lab@plant.example", nullptr, 0, true},
    };
    // A fresh FakeProgramPath for each case keeps one case's programs from affecting the next.
    for (const auto& c : cases) {
        testing_support::FakeProgramPath path;
        if (c.program)
            path.Install(c.program, testing_support::FakeProgramPath::kReadsInput, c.exitCode);
        else
            path.InstallUnstartable(Notifier::kMailProgram);
        const Notifier::Result r = Notifier::Send(c.destination, "Axis done.");
        EXPECT_EQ(r.serviceMissing, c.missing) << c.destination << ": " << r.error;
        // Only an installed program that exits with 0 counts as sent; the refused destination and
        // the unstartable mail program never do.
        EXPECT_EQ(r.sent, c.exitCode == 0 && c.program != nullptr) << c.destination;
    }
}

TEST(Notifier, AProgramStillRunningAfterItsTimeHasNotSentTheNotice) {
    testing_support::FakeProgramPath path;
    for (const char* program : {Notifier::kMailProgram, Notifier::kDesktopProgram})
        path.InstallWaiting(program, testing_support::FakeProgramPath::kReadsInput);
    const struct {
        const char* destination;
        const char* program;
    } cases[] = {{"lab@plant.example", Notifier::kMailProgram}, {"local", Notifier::kDesktopProgram}};
    for (const auto& c : cases) {
        // The last argument is the wait in milliseconds; 50 becomes the 0.05 s in the expected
        // error.
        const Notifier::Result r = Notifier::Send(c.destination, "Axis done.", 50);
        path.Release(c.program);
        EXPECT_FALSE(r.sent) << c.program;
        // A timeout is not a missing service: the program started, and whether it delivered is
        // unknown.
        EXPECT_FALSE(r.serviceMissing) << c.program;
        EXPECT_EQ(r.error, std::string(c.program) +
                               " did not end within 0.05 s; whether the notice went is not known.");
    }
}

} // namespace
