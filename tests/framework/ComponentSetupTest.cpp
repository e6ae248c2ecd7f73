/*
 * Tests how ComponentSetup::Ensure keeps the shipped test server usable at start-up. It registers
 * the server from the install folder when the server is absent. It re-points the gauge's entry
 * when that entry names a missing or wrong library, leaves entries it did not make alone, and
 * either sets aside or leaves alone a store it cannot read. Each test gets a fresh store, build
 * folder and install folder from the fixture, prepares the store through RegisterServer or direct
 * updates, calls Ensure and checks the outcome's lists and the library the gauge's ProgID now
 * resolves to. Several tests call Ensure a second time to show that a repair is reported only
 * once.
 */
#include "framework/core/ComponentSetup.h"
#include "framework/core/ComInit.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/FileIO.h"
#include "framework/core/Paths.h"

#include "tests/common/BuildTree.h"
#include "tests/common/NoFileMayGrow.h"
#include "tests/common/TestHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace fw;
using ::testing::HasSubstr;

namespace {

// The shipped server: its library file name, and the store key that holds the class id of the
// gauge's versioned ProgID, the same key the maker test overwrites below.
const ComponentSetup::Shipped kGauge{"OrvTestServer.so", "OrvTest.Gauge.1\\CLSID", ""};
// The gauge's class id, used to build the InprocServer32 key that PointGaugeAt damages.
const char kGaugeClass[] = "{9A424B47-D057-4EFD-9EDE-E52115B9D25F}";

// A copy of the test server in a folder of its own stands for a build tree that may be cleaned.
class ComponentSetupTest : public ::testing::Test {
protected:
    // ComInit runs before any registry exists. The build and install folders each get their own
    // copy of the test server, so removing the build copy leaves the install copy loadable.
    void SetUp() override {
        ComInit();
        m_store = testing_support::MakeTempFolder("store") + "/Components.conf";
        m_build = testing_support::MakeTempFolder("build");
        m_install = testing_support::MakeTempFolder("install");
        std::filesystem::copy_file(ORVTESTSERVER_LIBRARY, m_build + "/OrvTestServer.so");
        std::filesystem::copy_file(ORVTESTSERVER_LIBRARY, m_install + "/OrvTestServer.so");
        // The registry is bound to a store path whose file need not exist yet.
        m_registry = std::make_unique<ComponentRegistry>(m_store);
    }
    void TearDown() override { ComUninit(); }

    // Resolves a ProgID through its class id to the registered library path. Either failed step
    // gives an empty string, so comparisons fail instead of dereferencing a missing entry.
    std::string LibraryOf(const std::string& progId) {
        std::string classId;
        if (m_registry->ClassIdFromProgId(progId, classId) != ComResult::Ok)
            return {};
        auto entry = m_registry->FindClass(classId);
        return entry ? entry->library : std::string();
    }
    // weakly_canonical resolves symlinks and dot parts without requiring the whole path to exist,
    // so a removed library's path still compares equal to the one built here.
    std::string Canonical(const std::string& path) {
        return std::filesystem::weakly_canonical(path).string();
    }
    // Points the entry of the gauge's class at another library, as a damaged store has it.
    void PointGaugeAt(const std::string& library) {
        // The empty value name is the key's default value, the slot the registry reads as a
        // class's library.
        ASSERT_TRUE(m_registry->Store().Update([&](ComponentStore::Keys& keys) {
            keys[std::string("CLSID\\") + kGaugeClass + "\\InprocServer32"][""] = library;
            return true;
        }));
    }

    // m_store is the store file inside its own temp folder; m_build and m_install are folders
    // holding the two server copies.
    std::string m_store, m_build, m_install;
    std::unique_ptr<ComponentRegistry> m_registry;
};

TEST_F(ComponentSetupTest, EntryOfACleanedBuildIsPointedAtTheProgramsOwnCopy) {
    // The entry now names the build copy, and removing that copy leaves it pointing at a missing
    // file.
    ASSERT_EQ(m_registry->RegisterServer(m_build + "/OrvTestServer.so"), ComResult::Ok);
    std::filesystem::remove(m_build + "/OrvTestServer.so");

    const auto outcome = ComponentSetup::Ensure(*m_registry, m_install, {kGauge});
    ASSERT_EQ(outcome.registered.size(), 1u);
    // The install copy is registered in place of the missing one, so this single fix appears in
    // both registered and repaired.
    ASSERT_EQ(outcome.repaired.size(), 1u);
    EXPECT_THAT(outcome.repaired[0], HasSubstr("is missing"));
    EXPECT_EQ(Canonical(LibraryOf("OrvTest.Gauge")), Canonical(m_install + "/OrvTestServer.so"));
}

TEST_F(ComponentSetupTest, ADamagedEntryOfTheProgramsServerIsRegisteredAgainAndToldOnce) {
    // A library that exists but is no component server, and another component server.
    const std::string notAServer = m_build + "/libnot-a-server.so";
    // The literal is split so the hex escape ends after 7f instead of taking the following E as
    // another hex digit.
    ASSERT_TRUE(WriteFileAtomic(notAServer, std::string("\x7f"
                                                        "ELF, but not really")));
    const struct {
        std::string library;
        const char* fault;
    } cases[] = {
        {"/etc/passwd", "is no loadable component server"},
        {notAServer, "is no loadable component server"},
        {QMXVOLCOMP_LIBRARY, "is another server"},
        {m_build + "/gone.so", "is missing"},
    };
    // Each case registers from the install folder first, so the previous case's damage never
    // carries over.
    for (const auto& c : cases) {
        ASSERT_EQ(m_registry->RegisterServer(m_install + "/OrvTestServer.so"), ComResult::Ok);
        PointGaugeAt(c.library);
        auto outcome = ComponentSetup::Ensure(*m_registry, m_install, {kGauge});
        ASSERT_EQ(outcome.repaired.size(), 1u) << c.library;
        // The message names the library that was found and why it was rejected.
        EXPECT_THAT(outcome.repaired[0], HasSubstr(c.library + ", which " + c.fault)) << c.library;
        EXPECT_THAT(outcome.repaired[0], HasSubstr("registered again from " + m_install)) << c.library;
        EXPECT_EQ(Canonical(LibraryOf("OrvTest.Gauge")), Canonical(m_install + "/OrvTestServer.so"));

        // A second Ensure right after the repair finds a correct entry and reports nothing.
        outcome = ComponentSetup::Ensure(*m_registry, m_install, {kGauge});
        EXPECT_TRUE(outcome.repaired.empty()) << "a repair is told once";
        EXPECT_TRUE(outcome.registered.empty());
    }
}

TEST_F(ComponentSetupTest, EntriesTheProgramDidNotMakeAreKeptEvenWhileTheirLibraryIsGone) {
    // A maker's component under the shipped server's ProgID, its library missing for this start.
    const std::string makers = "/opt/maker/lib/OrvTestServer.so";
    const std::string makerClass = "{11111111-2222-3333-4444-555555555555}";
    // The other classes of the server stand for servers nobody ships, whose build tree was cleaned.
    ASSERT_EQ(m_registry->RegisterServer(m_build + "/OrvTestServer.so"), ComResult::Ok);
    // The versioned ProgID now leads to a class the server does not define, whose library does not
    // exist.
    ASSERT_TRUE(m_registry->Store().Update([&](ComponentStore::Keys& keys) {
        keys["OrvTest.Gauge.1\\CLSID"][""] = makerClass;
        keys["CLSID\\" + makerClass + "\\InprocServer32"][""] = makers;
        return true;
    }));
    // The server's other classes, such as FreeGauge, keep pointing at this removed build copy.
    std::filesystem::remove(m_build + "/OrvTestServer.so");
    // Snapshot of every key, so any change Ensure makes shows as a difference.
    ComponentStore::Keys before;
    ASSERT_TRUE(m_registry->Store().Read(before));

    const auto outcome = ComponentSetup::Ensure(*m_registry, m_install, {kGauge});
    EXPECT_TRUE(outcome.repaired.empty());
    EXPECT_TRUE(outcome.registered.empty()) << "the program's copy never takes the maker's place";
    ComponentStore::Keys after;
    ASSERT_TRUE(m_registry->Store().Read(after));
    EXPECT_EQ(after, before) << "nothing is removed or pointed elsewhere";
    EXPECT_EQ(LibraryOf("OrvTest.Gauge.1"), makers);
    // FreeGauge is not in the shipped list, so its entry survives even though its library is gone.
    EXPECT_NE(LibraryOf("OrvTest.FreeGauge"), "");
}

TEST_F(ComponentSetupTest, AStoreWhoseContentIsDamagedIsSetAsideAndMadeAnew) {
    // The explicit length 14 keeps the embedded NUL byte; without it the constructor would stop at
    // that byte.
    const std::string bytes = std::string("\x01\x9f\xff[\n=\x00garbage", 14);
    ASSERT_TRUE(WriteFileAtomic(m_store, bytes));
    ComponentStore::Keys keys;
    // Confirms the store is unreadable before Ensure runs.
    ASSERT_FALSE(m_registry->Store().Read(keys));

    auto outcome = ComponentSetup::Ensure(*m_registry, m_install, {kGauge});
    ASSERT_EQ(outcome.repaired.size(), 1u);
    EXPECT_THAT(outcome.repaired[0], HasSubstr("could not be read"));
    // The store was recovered rather than left, so nothing is reported as unreadable.
    EXPECT_TRUE(outcome.unreadable.empty());
    // Only the prefix of the set-aside name is known, so the folder is scanned for a path starting
    // with it; rfind at position 0 is a prefix test.
    const std::string aside = m_store + ".unreadable-";
    std::string asideName;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(m_store).parent_path()))
        if (entry.path().string().rfind(aside, 0) == 0)
            asideName = entry.path().string();
    ASSERT_FALSE(asideName.empty());
    EXPECT_THAT(outcome.repaired[0], HasSubstr(asideName));
    std::vector<uint8_t> kept;
    ASSERT_TRUE(ReadFileBytes(asideName, kept));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), bytes) << "nothing of it is lost";
    // The new store reads again and already holds the gauge registered from the install folder.
    EXPECT_TRUE(m_registry->Store().Read(keys));
    EXPECT_EQ(Canonical(LibraryOf("OrvTest.Gauge")), Canonical(m_install + "/OrvTestServer.so"));

    outcome = ComponentSetup::Ensure(*m_registry, m_install, {kGauge});
    EXPECT_TRUE(outcome.repaired.empty()) << "a repair is told once";
}

TEST_F(ComponentSetupTest, AStoreThatCannotBeReadForAnotherCauseIsLeftAsItIsAndTheProgramsOwnServe) {
    const std::string folder = std::filesystem::path(m_store).parent_path().string();
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* cause;
    };
    std::vector<Case> cases = {
        {"a folder in its place", [&] { std::filesystem::create_directory(m_store); },
         "It is not a regular file."},
        // The kernel answers a read of this file at its start with an I/O error.
        {"an I/O error", [&] { std::filesystem::create_symlink("/proc/self/mem", m_store); },
         "Input/output error"},
        {"a file over the reader's limit",
         [&] {
             ASSERT_TRUE(WriteFileAtomic(m_store, std::string("[key]\n")));
             // Truncating to one byte past kMaxReadBytes makes the file just over the reader's
             // limit without writing that much data.
             ASSERT_EQ(truncate(m_store.c_str(), off_t(kMaxReadBytes) + 1), 0);
         },
         "The file is larger than 256 MB."},
    };
    // The superuser reads whatever the permissions say.
    if (geteuid() != 0)
        cases.push_back({"no permission",
                         [&] {
                             ASSERT_TRUE(WriteFileAtomic(m_store, std::string("[key]\n")));
                             ASSERT_EQ(chmod(m_store.c_str(), 0), 0);
                         },
                         "Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty store folder, which also clears the previous case's
        // directory, symlink or file.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The ASSERTs inside make only leave the lambda; this macro turns their failure into a
        // stop here.
        ASSERT_NO_FATAL_FAILURE(c.make());
        // lstat inspects the store path itself, so for the symlink case the link rather than its
        // target is compared.
        struct stat before {};
        ASSERT_EQ(lstat(m_store.c_str(), &before), 0);
        // The registry of a program that starts now.
        m_registry = std::make_unique<ComponentRegistry>(m_store);

        const auto outcome = ComponentSetup::Ensure(*m_registry, m_install, {kGauge});
        EXPECT_TRUE(outcome.repaired.empty());
        EXPECT_TRUE(outcome.failed.empty());
        EXPECT_THAT(outcome.unreadable, HasSubstr(m_store + ": " + c.cause));
        EXPECT_THAT(outcome.unreadable, HasSubstr("left as it is"));
        EXPECT_EQ(Canonical(LibraryOf("OrvTest.Gauge")), Canonical(m_install + "/OrvTestServer.so"))
            << "the program's own server serves until it ends";

        struct stat after {};
        ASSERT_EQ(lstat(m_store.c_str(), &after), 0);
        // Unchanged inode, size and modification time show the file was neither replaced nor
        // written.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        // Only the store's own name may remain in the folder.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"Components.conf"})
            << "nothing set aside, locked or written";
    }
}

TEST_F(ComponentSetupTest, ARepairThatCannotBeWrittenServesFromMemoryAndSaysWhy) {
    ASSERT_EQ(m_registry->RegisterServer(m_build + "/OrvTestServer.so"), ComResult::Ok);
    std::filesystem::remove(m_build + "/OrvTestServer.so");
    // The store's bytes after registration, to prove later that Ensure's repair never reached the
    // file.
    const std::string before = [&] {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadFileBytes(m_store, bytes));
        return std::string(bytes.begin(), bytes.end());
    }();

    // No file may grow, so the store reads but cannot be written.
    const auto outcome = [&] {
        // The limit lasts only for this lambda's body, so the reads below are not affected.
        const testing_support::NoFileMayGrow full;
        return ComponentSetup::Ensure(*m_registry, m_install, {kGauge});
    }();

    EXPECT_TRUE(outcome.repaired.empty()) << "a repair that is not kept is not told as done";
    EXPECT_TRUE(outcome.failed.empty());
    // EFBIG is the error a write gives when it would make a file larger than allowed.
    EXPECT_THAT(outcome.unwritable, HasSubstr(m_store + ": " + SystemErrorText(EFBIG)));
    EXPECT_THAT(outcome.unwritable, HasSubstr("from memory"));
    EXPECT_EQ(Canonical(LibraryOf("OrvTest.Gauge")), Canonical(m_install + "/OrvTestServer.so"))
        << "the program's own server serves until it ends";
    DispatchPtr object;
    // The repair held in memory is enough to load the install copy and create an object.
    EXPECT_EQ(m_registry->CreateObject("OrvTest.Gauge", object), ComResult::Ok);

    // The file is as it was; the next start that can write it repairs the entry and tells it.
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadFileBytes(m_store, after));
    EXPECT_EQ(std::string(after.begin(), after.end()), before);
    // A new registry acts as the next start, which can write again.
    m_registry = std::make_unique<ComponentRegistry>(m_store);
    const auto next = ComponentSetup::Ensure(*m_registry, m_install, {kGauge});
    EXPECT_TRUE(next.unwritable.empty());
    ASSERT_EQ(next.repaired.size(), 1u);
    EXPECT_THAT(next.repaired[0], HasSubstr("is missing"));

    // The store's folder read-only, as an operator meets it (the superuser writes anywhere).
    if (geteuid() == 0)
        return;
    const std::string folder = std::filesystem::path(m_store).parent_path().string();
    // Damages the entry again, pointing it at the removed build copy, so there is something to
    // repair.
    PointGaugeAt(m_build + "/OrvTestServer.so");
    m_registry = std::make_unique<ComponentRegistry>(m_store);
    // A folder with mode 0555 can be read but not written by a user other than the superuser.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const auto locked = ComponentSetup::Ensure(*m_registry, m_install, {kGauge});
    // Write permission is restored at once so the folder can be cleaned up later.
    chmod(folder.c_str(), 0755);
    EXPECT_THAT(locked.unwritable, HasSubstr(SystemErrorText(EACCES)));
    EXPECT_EQ(Canonical(LibraryOf("OrvTest.Gauge")), Canonical(m_install + "/OrvTestServer.so"));
}

TEST_F(ComponentSetupTest, UnregisteredShippedServerIsRegisteredAndAWorkingOneIsLeftAlone) {
    auto outcome = ComponentSetup::Ensure(*m_registry, m_install, {kGauge});
    ASSERT_EQ(outcome.registered.size(), 1u);
    EXPECT_TRUE(outcome.repaired.empty()) << "a first registration is no repair";
    EXPECT_EQ(Canonical(LibraryOf("OrvTest.Gauge")), Canonical(m_install + "/OrvTestServer.so"));

    // Registered elsewhere and still there: the program does not take it over.
    ASSERT_EQ(m_registry->RegisterServer(m_build + "/OrvTestServer.so"), ComResult::Ok);
    outcome = ComponentSetup::Ensure(*m_registry, m_install, {kGauge});
    EXPECT_TRUE(outcome.registered.empty());
    EXPECT_EQ(Canonical(LibraryOf("OrvTest.Gauge")), Canonical(m_build + "/OrvTestServer.so"));
}

TEST_F(ComponentSetupTest, AClassServedByAStandinSaysSo) {
    ASSERT_EQ(m_registry->RegisterServer(m_install + "/OrvTestServer.so"), ComResult::Ok);
    ASSERT_EQ(m_registry->RegisterServer(QMXVOLCOMP_LIBRARY), ComResult::Ok);
    // True only for the class registered from QMXVOLCOMP_LIBRARY here; an unknown ProgID gives
    // false rather than an error.
    EXPECT_TRUE(m_registry->ServedByStandin("QMXVolcomp.Volcomp"));
    EXPECT_FALSE(m_registry->ServedByStandin("OrvTest.Gauge"));
    EXPECT_FALSE(m_registry->ServedByStandin("Nobody.Registered"));
}

} // namespace
