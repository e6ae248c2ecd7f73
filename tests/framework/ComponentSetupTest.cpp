#include "framework/core/ComponentSetup.h"
#include "framework/core/ComInit.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/Paths.h"

#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

using namespace fw;

namespace {

const ComponentSetup::Shipped kGauge{"OrvTestServer.so", "OrvTest.Gauge.1\\CLSID", ""};

// A copy of the test server in a folder of its own stands for a build tree that may be cleaned.
class ComponentSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ComInit();
        m_store = testing_support::MakeTempFolder("store") + "/Components.conf";
        m_build = testing_support::MakeTempFolder("build");
        m_install = testing_support::MakeTempFolder("install");
        std::filesystem::copy_file(ORVTESTSERVER_LIBRARY, m_build + "/OrvTestServer.so");
        m_registry = std::make_unique<ComponentRegistry>(m_store);
    }
    void TearDown() override { ComUninit(); }

    std::string LibraryOf(const std::string& progId) {
        std::string classId;
        if (m_registry->ClassIdFromProgId(progId, classId) != ComResult::Ok)
            return {};
        auto entry = m_registry->FindClass(classId);
        return entry ? entry->library : std::string();
    }

    std::string m_store, m_build, m_install;
    std::unique_ptr<ComponentRegistry> m_registry;
};

TEST_F(ComponentSetupTest, EntryOfACleanedBuildIsPointedAtTheProgramsOwnCopy) {
    ASSERT_EQ(m_registry->RegisterServer(m_build + "/OrvTestServer.so"), ComResult::Ok);
    std::filesystem::copy_file(ORVTESTSERVER_LIBRARY, m_install + "/OrvTestServer.so");
    std::filesystem::remove(m_build + "/OrvTestServer.so");

    const auto outcome = ComponentSetup::Ensure(*m_registry, m_install, {kGauge});
    EXPECT_TRUE(outcome.dropped.empty());
    ASSERT_EQ(outcome.registered.size(), 1u);
    EXPECT_EQ(std::filesystem::canonical(LibraryOf("OrvTest.Gauge")),
              std::filesystem::canonical(m_install + "/OrvTestServer.so"));
}

TEST_F(ComponentSetupTest, EntryWhoseLibraryIsGoneIsDroppedAndNamedOnce) {
    ASSERT_EQ(m_registry->RegisterServer(m_build + "/OrvTestServer.so"), ComResult::Ok);
    std::filesystem::remove(m_build + "/OrvTestServer.so");

    const auto first = ComponentSetup::Ensure(*m_registry, m_install, {});
    ASSERT_EQ(first.dropped.size(), 3u); // the three classes of the server
    EXPECT_NE(first.dropped[0].find("OrvTestServer.so"), std::string::npos);
    EXPECT_EQ(LibraryOf("OrvTest.Gauge"), "");
    EXPECT_EQ(LibraryOf("OrvTest.FreeGauge"), "");
    EXPECT_FALSE(m_registry->FindTypeLibrary("{622341B5-9F1B-4C7E-BCEF-A17103CF1366}", "1.0"));

    const auto second = ComponentSetup::Ensure(*m_registry, m_install, {});
    EXPECT_TRUE(second.dropped.empty());
}

TEST_F(ComponentSetupTest, EntriesAreNotReportedAsRemovedWhenTheStoreCannotBeWritten) {
    ASSERT_EQ(m_registry->RegisterServer(m_build + "/OrvTestServer.so"), ComResult::Ok);
    std::filesystem::remove(m_build + "/OrvTestServer.so");

    // No file may grow, so the store reads but cannot be written, whoever runs the test.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const rlimit none{0, before.rlim_max};
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    const auto outcome = ComponentSetup::Ensure(*m_registry, m_install, {});
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(outcome.dropped.empty());
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_NE(outcome.failed[0].find(m_store), std::string::npos) << outcome.failed[0];
    EXPECT_NE(LibraryOf("OrvTest.Gauge"), "") << "the entry is still there";
}

TEST_F(ComponentSetupTest, UnregisteredShippedServerIsRegisteredAndAWorkingOneIsLeftAlone) {
    std::filesystem::copy_file(ORVTESTSERVER_LIBRARY, m_install + "/OrvTestServer.so");
    auto outcome = ComponentSetup::Ensure(*m_registry, m_install, {kGauge});
    ASSERT_EQ(outcome.registered.size(), 1u);
    EXPECT_EQ(std::filesystem::canonical(LibraryOf("OrvTest.Gauge")),
              std::filesystem::canonical(m_install + "/OrvTestServer.so"));

    // Registered elsewhere and still there: the program does not take it over.
    ASSERT_EQ(m_registry->RegisterServer(m_build + "/OrvTestServer.so"), ComResult::Ok);
    outcome = ComponentSetup::Ensure(*m_registry, m_install, {kGauge});
    EXPECT_TRUE(outcome.registered.empty());
    EXPECT_EQ(std::filesystem::canonical(LibraryOf("OrvTest.Gauge")),
              std::filesystem::canonical(m_build + "/OrvTestServer.so"));
}

} // namespace
