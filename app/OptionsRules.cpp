#include "app/OptionsRules.h"

#include "app/AppData.h"
#include "framework/core/Format.h"
#include "framework/core/Notifier.h"

COptionsRules::Values COptionsRules::Load(const CAppData& app) {
    Values v;
    v.dataFolder = app.GetDefFilePath();
    v.logFolder = app.GetDefLogFilePath();
    v.templateFolder = app.GetDefTemplatePath();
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
    app.SetVolCompFileType(unsigned(values.compFileType));
    app.SetNotifyDestination(values.destination);
}

std::string COptionsRules::WithoutCnf(const std::string& path) {
    constexpr std::string_view suffix = ".cnf";
    if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        return path.substr(0, path.size() - suffix.size());
    return path;
}

COptionsRules::Outcome COptionsRules::SendTestNotification(const std::string& destination) {
    // Whether the message arrives is the notification program's business; we only know it started.
    const fw::Process::Result r = fw::StartNotifier(destination, kTestMessage);
    if (!r.started)
        return {
            "An error occured during the test,\nplease try a different destination \nand check your network "
            "settings.",
            false};
    return {
        fw::Format("The test message for %s has been handed to the notification program.\nPlease verify that "
                   "the message arrived on the target system.",
                   destination.c_str()),
        true};
}
