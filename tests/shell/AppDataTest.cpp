/*
 * Tests for CAppData loading from and saving to an in-memory settings store. They cover the
 * defaults an empty store gives, range checks at load and at save, the offline devices set up on a
 * first start, the order of the calibrator list, the folders taken from settings or created, and
 * access through the application context. Each test builds its own store and CAppData, so no state
 * passes between tests except the process environment. ScopedPath handles that by replacing PATH
 * and putting it back, so the terminal-program search finds only the script that MakeProgram
 * writes.
 */
#include "app/AppData.h"

#include "framework/core/AppContext.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/Paths.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

using fw::MemorySettingsStore;
namespace Paths = fw::Paths;

namespace {

// Every key these tests read or write sits in this one section, matching where CAppData stores
// them.
const char* const kSection = "Defaults";

// Replaces PATH for one test so the terminal-program search sees only what the test put there.
class ScopedPath {
public:
    // Records whether PATH existed before overwriting it (the final 1 forces the overwrite). That
    // way the destructor can tell an unset PATH from an empty one.
    explicit ScopedPath(const std::string& path) {
        const char* old = getenv("PATH");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("PATH", path.c_str(), 1);
    }
    // Puts the environment back as it was: the old text if PATH existed, otherwise no PATH at all.
    // Later tests in the same process therefore search the real PATH.
    ~ScopedPath() {
        if (m_had)
            setenv("PATH", m_old.c_str(), 1);
        else
            unsetenv("PATH");
    }

private:
    // Separate from m_old because an empty saved string cannot show whether PATH was unset.
    bool m_had = false;
    std::string m_old;
};

// Writes a minimal shell script and marks it 0755 so it is an executable file in dir. The returned
// full path is what GetHypertrmPathName is expected to report when dir is the whole PATH.
std::string MakeProgram(const std::string& dir, const std::string& name) {
    const std::string path = dir + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n";
    chmod(path.c_str(), 0755);
    return path;
}

} // namespace

// With PATH holding only the folder with picocom, an empty store must give the built-in defaults,
// and the terminal path found on PATH.
TEST(AppData, EmptyStoreGivesDefaultsAndSavesThemBack) {
    const std::string bin = testing_support::MakeTempFolder("bin");
    const std::string terminal = MakeProgram(bin, "picocom");
    ScopedPath path(bin);

    MemorySettingsStore store;
    CAppData app;
    app.LoadRegistry(store);

    EXPECT_EQ(app.GetGraphTreeWidth(), 120u);
    EXPECT_EQ(app.GetDataCollApi6DSensorPaneHeight(), 80u);
    EXPECT_EQ(app.GetVolCompFileType(), 0u);
    EXPECT_EQ(app.GetHomingTimeLimit(), 10u);
    EXPECT_EQ(app.GetDefFilePath(), Paths::DataFolder());
    EXPECT_EQ(app.GetDefLogFilePath(), Paths::Home() + "/Orvane/Log Files");
    EXPECT_EQ(app.GetDefTemplatePath(), Paths::Home() + "/Orvane/Calibration Templates");
    EXPECT_EQ(app.GetCnfFilePathName(), Paths::Home() + "/Orvane/Laser Config Files/xxxx");
    EXPECT_EQ(app.GetDefLaserFilesPath(), Paths::Home() + "/Orvane/Laser Config Files");
    EXPECT_EQ(app.GetHypertrmPathName(), terminal);
    EXPECT_TRUE(Paths::IsFolder(Paths::DataFolder()));
    EXPECT_TRUE(Paths::IsFolder(Paths::LogFolder()));

    EXPECT_EQ(app.GetToolBarViews(), 1);
    EXPECT_EQ(app.GetToolBarStandard(), 1);
    EXPECT_EQ(app.GetToolBarImpExp(), 0);
    EXPECT_EQ(app.GetToolBarLaser6d(), 1);
    EXPECT_EQ(app.GetToolBarLaser1d(), 1);
    EXPECT_EQ(app.GetToolBarGraph(), 1);
    EXPECT_EQ(app.GetToolBarGraphEM(), 1);
    EXPECT_EQ(app.GetToolBarTable(), 1);
    EXPECT_EQ(app.GetToolBarReport(), 1);
    EXPECT_EQ(app.GetNotifyDestination(), "");
    EXPECT_EQ(app.GetOfflineAvailability(), 1);
    EXPECT_FALSE(app.GetTcpipAddress().empty());
    EXPECT_EQ(app.Get2ndAxisX(), "131");
    EXPECT_EQ(app.Get2ndAxisY(), "-10");
    EXPECT_EQ(app.Get2ndAxisZ(), "-64");
    // On a first start only equipment types 8 and 9 get port 1; every other type gets 0.
    for (unsigned type = 0; type < CAppData::kEquipTypes; ++type)
        EXPECT_EQ(app.GetCommPort(type), type == 8 || type == 9 ? 1u : 0u) << type;
    // Four calibrator entries, all empty.
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(app.GetCalPersonel(i), "");

    // Saving writes the loaded defaults back under their key names. Some keys differ from their
    // getters, such as VCFileType for the file type and EnableToolBarLASER_1D for the 1-D laser
    // toolbar.
    app.SaveRegistry(store);
    EXPECT_EQ(store.FindInt(kSection, "GraphTreeWidth"), 120);
    EXPECT_EQ(store.FindInt(kSection, "DataCollApi6DSensorPaneHeight"), 80);
    EXPECT_EQ(store.FindInt(kSection, "VCFileType"), 0);
    EXPECT_EQ(store.FindInt(kSection, "HomingTimeLimit"), 10);
    EXPECT_EQ(store.FindText(kSection, "DefFilePath"), Paths::DataFolder());
    EXPECT_EQ(store.FindText(kSection, "HypertrmPathName"), terminal);
    EXPECT_EQ(store.FindInt(kSection, "EnableToolBarImpExp"), 0);
    EXPECT_EQ(store.FindInt(kSection, "EnableToolBarLASER_1D"), 1);
    EXPECT_EQ(store.FindInt(kSection, "EnableToolBarMonitor"), 1);
    EXPECT_EQ(store.FindInt(kSection, "CommPortEquipType8"), 1);
    EXPECT_EQ(store.FindInt(kSection, "CommPortEquipType18"), 0);
    EXPECT_FALSE(store.FindInt(kSection, "CommPortEquipType0"));
    EXPECT_EQ(store.FindInt(kSection, "OfflineAvailability"), 1);
    EXPECT_EQ(store.FindText(kSection, "CalPersonel3"), "");
    EXPECT_EQ(store.FindText(kSection, "2ndAxisY"), "-10");
    EXPECT_EQ(store.FindText(kSection, "TcpipAddress"), app.GetTcpipAddress());
    // Everything saved loads back as it was.
    CAppData again;
    again.LoadRegistry(store);
    again.SaveRegistry(store);
    EXPECT_EQ(again.GetHypertrmPathName(), terminal);
    EXPECT_EQ(again.GetCommPort(9), 1u);
}

// An empty PATH finds no terminal program, so the path stays empty. A stored HypertrmPathName is
// then used as given, without checking that the file exists.
TEST(AppData, NoTerminalProgramLeavesThePathEmpty) {
    ScopedPath path(testing_support::MakeTempFolder("empty-bin"));
    MemorySettingsStore store;
    CAppData app;
    app.LoadRegistry(store);
    EXPECT_EQ(app.GetHypertrmPathName(), "");
    // A stored path is taken as it is, found or not.
    store.SetText(kSection, "HypertrmPathName", "/opt/term/minicom");
    app.LoadRegistry(store);
    EXPECT_EQ(app.GetHypertrmPathName(), "/opt/term/minicom");
}

// Each case stores one number, loads it and expects the loaded value; saving must then write that
// same value. For example, GraphTreeWidth accepts 50 to 250, so 49 and 251 both fall back to 120.
// VCFileType accepts only 0 and 1.
TEST(AppData, NumbersAreCheckedAtLoadAndSave) {
    struct Case {
        const char* name;
        int stored;
        unsigned loaded;
    };
    const Case cases[] = {
        {"GraphTreeWidth", 49, 120},  {"GraphTreeWidth", 50, 50},  {"GraphTreeWidth", 250, 250},
        {"GraphTreeWidth", 251, 120}, {"GraphTreeWidth", -3, 120}, {"VCFileType", 1, 1},
        {"VCFileType", 2, 0},         {"VCFileType", -1, 0},
        // Minutes a homing may take: at least one, at most a day.
        {"HomingTimeLimit", 0, 10},   {"HomingTimeLimit", 1440, 1440}, {"HomingTimeLimit", 1441, 10},
    };
    for (const Case& c : cases) {
        MemorySettingsStore store;
        store.SetInt(kSection, c.name, c.stored);
        CAppData app;
        app.LoadRegistry(store);
        const std::string name = c.name;
        // Chooses the getter that belongs to the key under test.
        const unsigned loaded = name == "GraphTreeWidth" ? app.GetGraphTreeWidth()
                                : name == "VCFileType"   ? app.GetVolCompFileType()
                                                         : app.GetHomingTimeLimit();
        EXPECT_EQ(loaded, c.loaded) << c.name << c.stored;
        app.SaveRegistry(store);
        EXPECT_EQ(store.FindInt(kSection, c.name), int(c.loaded)) << c.name << c.stored;
    }

    // The width set in memory is clamped again when saved; the file type setter refuses other types.
    MemorySettingsStore store;
    CAppData app;
    app.SetGraphTreeWidth(300);
    EXPECT_EQ(app.GetGraphTreeWidth(), 300u);
    app.SaveRegistry(store);
    EXPECT_EQ(store.FindInt(kSection, "GraphTreeWidth"), 120);
    app.SetVolCompFileType(1);
    app.SetVolCompFileType(7);
    EXPECT_EQ(app.GetVolCompFileType(), 1u);
}

// Ports 8 and 9 default to 1 only when no port is stored at all. Any stored entry, even one of 0,
// turns the first-start defaults off for the types not stored. A stored port 1 for type 8 is kept,
// while type 9 stays 0.
TEST(AppData, OfflineDevicesOnlyOnAFirstStart) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> stored; // equipment type, port
        unsigned port8, port9;
    };
    const std::vector<Case> cases = {
        {"first start", {}, 1, 1},
        {"a device on COM2", {{1, 2}}, 0, 0},
        {"a device on COM1", {{3, 1}}, 0, 0},
        {"every port stored as 0", {{1, 0}, {8, 0}, {9, 0}}, 0, 0},
        {"offline CMM kept beside a laser", {{8, 1}, {5, 3}}, 1, 0},
    };
    for (const Case& c : cases) {
        MemorySettingsStore store;
        for (auto [type, port] : c.stored)
            store.SetInt(kSection, "CommPortEquipType" + std::to_string(type), port);
        CAppData app;
        app.LoadRegistry(store);
        EXPECT_EQ(app.GetCommPort(8), c.port8) << c.what;
        EXPECT_EQ(app.GetCommPort(9), c.port9) << c.what;
        // Ports that were stored come back exactly as stored, whatever the first-start rule does
        // to 8 and 9.
        for (auto [type, port] : c.stored)
            EXPECT_EQ(app.GetCommPort(unsigned(type)), unsigned(port)) << c.what;
    }
}

// Four entries A to D are stored, then entry 1 is blanked. Load must keep the four slots in place,
// and index 4 reads as empty.
TEST(AppData, CalibratorListKeepsItsOrderAndSavesFourEntries) {
    MemorySettingsStore store;
    for (int i = 0; i < 4; ++i)
        store.SetText(kSection, "CalPersonel" + std::to_string(i), std::string(1, char('A' + i)));
    store.SetText(kSection, "CalPersonel1", "");
    CAppData app;
    app.LoadRegistry(store);
    EXPECT_EQ(app.GetCalPersonel(0), "A");
    EXPECT_EQ(app.GetCalPersonel(1), ""); // an empty text still holds its place
    EXPECT_EQ(app.GetCalPersonel(2), "C");
    EXPECT_EQ(app.GetCalPersonel(3), "D");
    EXPECT_EQ(app.GetCalPersonel(4), "");
    // Loading again replaces the list instead of appending to it, so index 4 stays empty.
    app.LoadRegistry(store); // a second load does not double the list
    EXPECT_EQ(app.GetCalPersonel(3), "D");
    EXPECT_EQ(app.GetCalPersonel(4), "");

    // Editors empty the list and add from last to first; a name added twice stays twice.
    app.EmptyCalPersonelList();
    for (const char* name : {"e", "d", "c", "b", "a", "a"})
        app.AddCalPersonel(name);
    EXPECT_EQ(app.GetCalPersonel(1), "a");
    EXPECT_EQ(app.GetCalPersonel(5), "e");
    app.SaveRegistry(store);
    EXPECT_EQ(store.FindText(kSection, "CalPersonel0"), "a");
    EXPECT_EQ(store.FindText(kSection, "CalPersonel1"), "a");
    EXPECT_EQ(store.FindText(kSection, "CalPersonel3"), "c");
    EXPECT_FALSE(store.FindText(kSection, "CalPersonel4"));

    // A short list saves empty texts for the missing entries.
    app.EmptyCalPersonelList();
    app.AddCalPersonel("only");
    app.SaveRegistry(store);
    EXPECT_EQ(store.FindText(kSection, "CalPersonel0"), "only");
    EXPECT_EQ(store.FindText(kSection, "CalPersonel2"), "");
}

// Stored folders are used as given, and the stored log folder is created if missing. The laser
// files path comes from the config path name: base/laser/unit7 gives base/laser. A name with no
// slash, such as "plain", is returned whole.
TEST(AppData, StoredFoldersAreTakenAndTheLogFolderIsMade) {
    const std::string base = testing_support::MakeTempFolder("cfg");
    MemorySettingsStore store;
    store.SetText(kSection, "DefFilePath", base + "/data");
    store.SetText(kSection, "DefLogFilePath", base + "/logs/session");
    store.SetText(kSection, "CnfFilePathName", base + "/laser/unit7");
    CAppData app;
    app.LoadRegistry(store);
    EXPECT_EQ(app.GetDefFilePath(), base + "/data");
    EXPECT_TRUE(Paths::IsFolder(base + "/logs/session"));
    // The fixed data folder is made whatever the setting says.
    EXPECT_TRUE(Paths::IsFolder(Paths::DataFolder()));
    EXPECT_EQ(app.GetDefLaserFilesPath(), base + "/laser");
    app.SetCnfFilePathName("plain");
    EXPECT_EQ(app.GetDefLaserFilesPath(), "plain");
}

// Type 18 is the last index the setter accepts, so the write to 19 is dropped and reads back as 0.
TEST(AppData, PortsOutsideTheTypeRangeAreIgnored) {
    CAppData app;
    app.SetCommPort(18, 4);
    app.SetCommPort(19, 4);
    EXPECT_EQ(app.GetCommPort(18), 4u);
    EXPECT_EQ(app.GetCommPort(19), 0u);
}

// LoadRegistry and SaveRegistry called with no argument use the store set in the current
// AppContext. Here a stored pane height of 95 reaches the object, and the notify destination is
// saved under the key NotifyDest.
TEST(AppData, ReachedThroughTheApplicationContext) {
    MemorySettingsStore store;
    store.SetInt(kSection, "DataCollApi6DSensorPaneHeight", 95);
    CAppData app;
    fw::AppContext context;
    context.settings = &store;
    context.appData = &app;
    fw::ScopedContext scope(context);
    fw::Context().appData->LoadRegistry();
    EXPECT_EQ(app.GetDataCollApi6DSensorPaneHeight(), 95u);
    app.SetNotifyDestination("lab-pc");
    fw::Context().appData->SaveRegistry();
    EXPECT_EQ(store.FindText(kSection, "NotifyDest"), "lab-pc");
}

// Values out of range in the store are replaced by the default at load, and that default is what
// gets saved back. Pane height INT_MAX or -5 becomes 80, while 300 is kept. Toolbar flags accept
// only 0 and 1. A port of -1 or 100000 becomes 0, while 4 is kept.
TEST(AppData, ValuesReadBackOutsideTheirRangeTakeTheDefault) {
    struct Case {
        const char* name;
        int stored;
        int loaded; // and written back
    } cases[] = {
        {"DataCollApi6DSensorPaneHeight", 2147483647, 80},
        {"DataCollApi6DSensorPaneHeight", -5, 80},
        {"DataCollApi6DSensorPaneHeight", 300, 300},
        {"EnableToolBarImpExp", 7, 0},
        {"EnableToolBarViews", -1, 1},
        {"EnableToolBarViews", 0, 0},
        {"CommPortEquipType3", -1, 0},
        {"CommPortEquipType3", 100000, 0},
        {"CommPortEquipType3", 4, 4},
    };
    for (const Case& c : cases) {
        MemorySettingsStore store;
        store.SetInt(kSection, c.name, c.stored);
        CAppData app;
        app.LoadRegistry(store);
        app.SaveRegistry(store);
        EXPECT_EQ(store.FindInt(kSection, c.name), c.loaded) << c.name << " " << c.stored;
    }
}
