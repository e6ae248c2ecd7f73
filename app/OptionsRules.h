#pragma once

#include "framework/core/MessageSink.h"
#include "framework/core/Notifier.h"

#include <string>

class CAppData;

// What the Options sheet edits, and how it goes to and from the settings: the folders, the 6-D
// laser's configuration file, the comp-file type and the notification destination.
class COptionsRules {
public:
    struct Values {
        std::string dataFolder;
        std::string logFolder;
        std::string templateFolder;
        std::string configFile; // with its ".cnf"
        int compFileType = 0;   // 0 ".cmp", 1 ".dat"
        std::string destination;
    };
    static Values Load(const CAppData& app);
    // OK: everything back into the settings; the comp-file type as the operator chose it.
    static void Store(const Values& values, CAppData& app);
    // The settings keep the configuration file without its ".cnf" (removed once, only that suffix).
    static std::string WithoutCnf(const std::string& path);

    // Apply's word to the main window: the graph tree's width in tens, its units digit as the
    // fraction, so that the whole width arrives.
    static fw::Message ApplyMessage(const CAppData& app);
    // The settings take the width that Apply's message carries (whole tens in lParam when it
    // carries no fraction); a message of another id changes nothing.
    static void TakeApply(const fw::Message& message, CAppData& app);

    struct Outcome {
        std::string text;
        bool sent = false;
    };
    // What the operator is told of the test message sent the way the end-of-axis notices go:
    // whether it was sent (the notifier's outcome) and, when not, why.
    static Outcome TestOutcome(const std::string& destination, bool sent, const std::string& error);
    static constexpr const char* kTestMessage = "Orvane Notification Test!";
    // What the page says about the destination: which delivery its notices take.
    static std::string DeliveryText(const std::string& destination);
};
