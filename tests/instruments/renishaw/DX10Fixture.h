#pragma once

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/ComInit.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/FileIO.h"
#include "framework/core/Paths.h"

#include "tests/common/BuildTree.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The simulated DX10 box: its adaptor registered into a store of the test's own, its answers written
// to box.txt and its command log read back.
class SimulatedDX10 {
public:
    SimulatedDX10()
        : m_folder(testing_support::MakeTempFolder("dx10")),
          m_registry(std::make_unique<fw::ComponentRegistry>(m_folder + "/Components.conf")) {
        fw::ComInit();
        std::string error;
        EXPECT_EQ(m_registry->RegisterServer(DX10SDKADAPTOR_LIBRARY, &error), fw::ComResult::Ok) << error;
        fw::Paths::MakeFolders(BoxFolder());
    }
    ~SimulatedDX10() { fw::ComUninit(); }

    fw::ComponentRegistry* Registry() { return m_registry.get(); }
    std::string BoxFolder() const { return m_folder + "/Standins/DX10"; }
    // One "Name=value" a line.
    void Answer(const std::string& lines) {
        m_answers += lines;
        WriteBox();
    }
    void ClearAnswers() {
        m_answers.clear();
        WriteBox();
    }
    // The commands since the last call of this.
    std::string NewCommands() {
        std::vector<uint8_t> bytes;
        fw::ReadFileBytes(BoxFolder() + "/dx10.log", bytes);
        const std::string log(bytes.begin(), bytes.end());
        const std::string fresh = log.substr(std::min(m_mark, log.size()));
        m_mark = log.size();
        return fresh;
    }
    // A member that raises an error from now on; none: creating the adaptor fails.
    void ScriptFailure(const std::string& member = {}) {
        fw::WriteFileAtomic(m_folder + "/Standins/fail.txt",
                            "DX10SDKAdaptor.DX10Adaptor" + (member.empty() ? "" : "." + member));
    }

private:
    void WriteBox() { fw::WriteFileAtomic(BoxFolder() + "/box.txt", m_answers); }

    std::string m_folder;
    std::unique_ptr<fw::ComponentRegistry> m_registry;
    std::string m_answers;
    size_t m_mark = 0;
};

// A test of the box's laser as the driver sees it: the simulated box, the test's clock and the box's
// component store in the context.
struct DX10Test : ::testing::Test {
    SimulatedDX10 box;
    fw::FakeClock clock;
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.clock = &clock;
        c.components = box.Registry();
        return c;
    }()};
};
