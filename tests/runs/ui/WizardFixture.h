/*
 * Gives wizard tests a process-wide context for each test: the fixture builds an AppContext that
 * points at its own fake clock, scripted prompt, in-memory settings, app data and recording sink,
 * and hands it to a ScopedContext member. Its constructor then points the app data at fresh
 * temporary data and template folders and initializes the offline CMM and offline laser in a new
 * equipment manager. RecordingSink keeps every sent or posted message in arrival order, so tests
 * can compare the ids that reached the main window.
 */
#pragma once

// The calibration wizard's windows on a test context: the offline CMM and laser, a template folder,
// a data folder, a scripted operator and a fake clock.

#include "app/AppData.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Paths.h"
#include "framework/core/ScriptedPrompt.h"
#include "tests/common/PumpUntil.h"
#include "tests/common/TestHome.h"
#include "tests/runs/WizardTemplates.h"

#include <QApplication>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace wizard_test {

// Records what reaches the main window.
class RecordingSink : public fw::MessageSink {
public:
    // Holds sent and posted messages alike, in the order they arrived.
    std::vector<fw::Message> messages;
    std::vector<uint32_t> Ids() const {
        std::vector<uint32_t> ids;
        for (const auto& m : messages)
            ids.push_back(m.id);
        return ids;
    }

protected:
    // Always answers 0, so code under test that sends a message always gets the same reply, and a
    // test cannot tell a send from a post by what is kept.
    intptr_t DoSend(fw::Message message) override {
        messages.push_back(std::move(message));
        return 0;
    }
    void DoPost(fw::Message message) override { messages.push_back(std::move(message)); }
};

// Runs the event loop until done() holds (or the common bound against a hang passed).
inline bool PumpUntil(const std::function<bool()>& done) {
    return testing_support::PumpUntil(done);
}

class WizardFixture : public ::testing::Test {
protected:
    // The body runs with the context already in place, because m_scope is initialized before it. A
    // failed InitializeEquipment only records an EXPECT failure, so a test can still run with a
    // device missing.
    WizardFixture() : m_scope(MakeContext()) {
        fw::Paths::MakeFolders(fw::Paths::LogFolder());
        dataFolder = testing_support::MakeTempFolder("data");
        templateFolder = testing_support::MakeTempFolder("templates");
        appData.SetDefFilePath(dataFolder);
        appData.SetDefTemplatePath(templateFolder);
        equipment = std::make_unique<CEquipmentMgr>();
        EXPECT_EQ(equipment->InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1) << equipment->GetLatestErrors();
        EXPECT_EQ(equipment->InitializeEquipment(EQUIP_OFFLINE_LASER, 1), 1) << equipment->GetLatestErrors();
    }

    // Gives the prompt texts in the order the code under test asked them.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& call : prompt.Calls())
            texts.push_back(call.text);
        return texts;
    }

    fw::FakeClock clock;
    fw::ScriptedPrompt prompt;
    fw::MemorySettingsStore settings;
    CAppData appData;
    RecordingSink frame;
    std::string dataFolder;
    std::string templateFolder;
    std::unique_ptr<CEquipmentMgr> equipment;

private:
    fw::AppContext MakeContext() {
        fw::AppContext c;
        c.clock = &clock;
        c.prompt = &prompt;
        c.settings = &settings;
        c.appData = &appData;
        c.mainWindow = &frame;
        return c;
    }
    // Declared after every member that MakeContext takes the address of, so those members exist
    // before the context is built. Destruction runs in reverse, so the context is removed before
    // they die.
    fw::ScopedContext m_scope;
};

} // namespace wizard_test
