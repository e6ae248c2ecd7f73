/*
 * Carries the Options sheet's edited values between CAppData and the Values struct, packs the
 * graph tree width into Apply's message and unpacks it, and words what the operator is told about
 * notifications. Load adds ".cnf" to the stored configuration name and Store strips it again
 * through WithoutCnf, so an unedited round trip leaves the setting as it was. Store hands the
 * comp-file type to SetVolCompFileType, which keeps only 0 or 1.
 */
#include "app/OptionsRules.h"

#include "app/AppData.h"
#include "framework/core/Format.h"
#include "framework/core/Messages.h"
#include "framework/core/Notifier.h"

#include <cmath>

COptionsRules::Values COptionsRules::Load(const CAppData& app) {
    Values v;
    v.dataFolder = app.GetDefFilePath();
    v.logFolder = app.GetDefLogFilePath();
    v.templateFolder = app.GetDefTemplatePath();
    // The setting lacks the suffix, so a stored "/cfg/xxxx" shows as "/cfg/xxxx.cnf".
    v.configFile = app.GetCnfFilePathName() + ".cnf";
    v.compFileType = int(app.GetVolCompFileType());
    v.destination = app.GetNotifyDestination();
    return v;
}

void COptionsRules::Store(const Values& values, CAppData& app) {
    app.SetDefFilePath(values.dataFolder);
    app.SetDefLogFilePath(values.logFolder);
    app.SetDefTemplatePath(values.templateFolder);
    app.SetCnfFilePathName(WithoutCnf(values.configFile));
    // A type other than 0 or 1 is ignored there, so the previous type stays.
    app.SetVolCompFileType(unsigned(values.compFileType));
    app.SetNotifyDestination(values.destination);
}

std::string COptionsRules::WithoutCnf(const std::string& path) {
    constexpr std::string_view suffix = ".cnf";
    // Case-sensitive test of the tail: "a.cnf.cnf" gives "a.cnf", while "a.CNF" and anything
    // shorter than four characters come back unchanged.
    if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        return path.substr(0, path.size() - suffix.size());
    return path;
}

fw::Message COptionsRules::ApplyMessage(const CAppData& app) {
    return fw::msg::Make<fw::msg::kOptionsApply>(0, 0, double(app.GetGraphTreeWidth()) / 10.0);
}

void COptionsRules::TakeApply(const fw::Message& message, CAppData& app) {
    if (message.id != fw::msg::kOptionsApply)
        return;
    const double* tens = fw::msg::Get<fw::msg::kOptionsApply>(message);
    // A width of 123 arrives as 12.3; times ten and rounded gives 123 again, the rounding
    // absorbing any floating error. Without the payload, an lParam of 12 gives 120.
    const long width = tens ? std::lround(*tens * 10.0) : long(message.lParam) * 10;
    app.SetGraphTreeWidth(unsigned(width));
}

COptionsRules::Outcome COptionsRules::TestOutcome(const std::string& destination, bool sent,
                                                  const std::string& error) {
    if (!sent)
        return {
            "An error occured during the test,\nplease try a different destination \nand check your network "
            "settings.\n\n" +
                error,
            false};
    if (fw::Notifier::DeliveryFor(destination) == fw::Notifier::Delivery::Desktop)
        return {"A test message has been shown on this computer's desktop.\nPlease verify that it appeared.",
                true};
    return {fw::Format("A test message has been sent successfully to %s.\nPlease verify that the message "
                       "arrived.",
                       destination.c_str()),
            true};
}

std::string COptionsRules::DeliveryText(const std::string& destination) {
    // Refused, like any value no case returns for, falls through to the closing text.
    switch (fw::Notifier::DeliveryFor(destination)) {
    case fw::Notifier::Delivery::Desktop:
        return "Notices appear on this computer's desktop.";
    case fw::Notifier::Delivery::Mail:
        return "Notices go by e-mail (through the system's sendmail).";
    case fw::Notifier::Delivery::Refused:
        break;
    }
    return "This is not an e-mail address: no notice can be sent to it.";
}
