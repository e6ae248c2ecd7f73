/*
 * Checks how the program finds the desktop's application for a file type and builds its command
 * line. The first test feeds SplitExec's word list straight into Expand with two file paths, so
 * quoting, escapes, field codes and where the files go are checked together. The fixture's tests
 * write desktop entries and mimeapps.list files into throwaway XDG folders. They then expect
 * DefaultCommand to return the chosen entry's Exec line split into words, with field codes such as
 * %f not yet expanded, or an empty list when no entry is found.
 */
#include "framework/core/FileAssociation.h"

#include "framework/core/Paths.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

using fw::FileAssociation;

namespace {

using Args = std::vector<std::string>;

// Creates or overwrites the file; a failed open is not checked, so a bad path shows up only as a
// failed expectation later.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Points the desktop's configuration and application folders at fresh folders for one test.
class Associations : public ::testing::Test {
protected:
    // Each of the four XDG variables is saved, including whether it was unset, before it is
    // pointed at the fixture's folders, so the destructor can put the environment back as it was.
    Associations() {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
            const char* v = getenv(name);
            m_saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        }
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_CONFIG_DIRS", systemConfig.c_str(), 1);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_DATA_DIRS", systemData.c_str(), 1);
        // App writes entries with a plain file stream, which makes no folders, so both
        // applications folders must exist first.
        fw::Paths::MakeFolders(data + "/applications");
        fw::Paths::MakeFolders(systemData + "/applications");
    }
    // A variable that was absent before the test is removed again rather than set to an empty
    // string.
    ~Associations() override {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    // extra goes between the Name and Exec lines, so it must end in a newline, as the Hidden and
    // TryExec lines in the tests do.
    void App(const std::string& folder, const std::string& id, const std::string& exec,
             const std::string& extra = "") {
        WriteText(folder + "/applications/" + id,
                  "[Desktop Entry]\nType=Application\nName=" + id + "\n" + extra + "Exec=" + exec + "\n");
    }

    const std::string mime = "application/vnd.ms-excel";
    std::string config = testing_support::MakeTempFolder("config");
    std::string systemConfig = testing_support::MakeTempFolder("etc-xdg");
    std::string data = testing_support::MakeTempFolder("data");
    std::string systemData = testing_support::MakeTempFolder("usr-share");

private:
    // Name and earlier value of each XDG variable; nullopt means it was unset.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST(FileAssociation, CommandLinesAreSplitAndTakeTheFiles) {
    const Args files = {"/w/book.xls", "/r/data.txt"};
    struct Case {
        std::string exec;
        Args argv;
    };
    // Traced from the expected lists: %f places both files, while %c and %i add nothing, leaving
    // --name= bare. An Exec with no file code gets both files appended, and %% becomes one percent
    // sign.
    const Case cases[] = {
        {"\"/opt/My Sheet/bin/sheet\" --calc %U",
         {"/opt/My Sheet/bin/sheet", "--calc", "/w/book.xls", "/r/data.txt"}},
        {"sheet %f --name=%c %i", {"sheet", "/w/book.xls", "/r/data.txt", "--name="}},
        {"sheet", {"sheet", "/w/book.xls", "/r/data.txt"}},
        {"sheet \"say \\\"hi\\\"\" 100%% %u %F",
         {"sheet", "say \"hi\"", "100%", "/w/book.xls", "/r/data.txt"}},
        {"  sheet\t-o  ", {"sheet", "-o", "/w/book.xls", "/r/data.txt"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileAssociation::Expand(FileAssociation::SplitExec(c.exec), files), c.argv) << c.exec;
}

TEST(FileAssociation, MimeTypeByExtension) {
    EXPECT_EQ(FileAssociation::MimeTypeOf("/a/ExcelImport.XLS"), "application/vnd.ms-excel");
    EXPECT_EQ(FileAssociation::MimeTypeOf("/a.xls/book"), "");
    EXPECT_EQ(FileAssociation::MimeTypeOf("book.ods"), "");
}

// The user's list names an entry with no file, a Hidden one and one whose TryExec program does not
// exist before user.desktop, so the first three are skipped. The user's choice then wins over the
// system default.
TEST_F(Associations, UserDefaultWinsOverTheSystemsAndMissingOrHiddenEntriesAreSkipped) {
    App(systemData, "system.desktop", "system-sheet %f");
    App(data, "user.desktop", "user-sheet %f");
    App(data, "hidden.desktop", "hidden-sheet %f", "Hidden=true\n");
    App(data, "untried.desktop", "untried %f", "TryExec=/no/such/program\n");
    WriteText(systemConfig + "/mimeapps.list", "[Default Applications]\n" + mime + "=system.desktop\n");
    WriteText(config + "/mimeapps.list", "[Default Applications]\n" + mime +
                                             "=gone.desktop;hidden.desktop;untried.desktop;user.desktop;\n");
    EXPECT_EQ(FileAssociation::DefaultCommand(mime), Args({"user-sheet", "%f"}));

    unlink((config + "/mimeapps.list").c_str());
    // With the user file gone, the default in the system config folder applies.
    EXPECT_EQ(FileAssociation::DefaultCommand(mime), Args({"system-sheet", "%f"}));
    EXPECT_EQ(FileAssociation::DefaultCommand("text/x-unknown"), Args());
}

TEST_F(Associations, WithoutADefaultAnAddedAssociationOrTheCacheIsUsed) {
    App(systemData, "cached.desktop", "cached-sheet");
    App(data, "added.desktop", "added-sheet");
    WriteText(systemData + "/applications/mimeinfo.cache", "[MIME Cache]\n" + mime + "=cached.desktop;\n");
    EXPECT_EQ(FileAssociation::DefaultCommand(mime), Args({"cached-sheet"}));

    WriteText(data + "/applications/mimeapps.list", "[Added Associations]\n" + mime + "=added.desktop;\n");
    // An added association in the user's data folder is preferred to the system cache.
    EXPECT_EQ(FileAssociation::DefaultCommand(mime), Args({"added-sheet"}));

    // A removed association counts only against added and cached ones.
    WriteText(config + "/mimeapps.list",
              "[Removed Associations]\n" + mime + "=added.desktop;cached.desktop;\n");
    // Removing both entries leaves no candidate, and an empty command is what DefaultCommand gives
    // when nothing is found.
    EXPECT_EQ(FileAssociation::DefaultCommand(mime), Args());
}

} // namespace
