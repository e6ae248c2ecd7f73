// The folders the program makes for its own files: nothing planted under their names, by the user's
// own mistake or by someone with access to the folder above, sends a file elsewhere.
#include "framework/core/OwnFolder.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"
#include "tests/common/ScopedEnvVar.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using fw::OwnFolder;
using testing_support::ScopedEnvVar;

namespace {

// True only for an existing folder with no entries; any error, such as a missing folder, counts as
// not empty.
bool IsEmpty(const std::string& folder) {
    std::error_code error;
    return std::filesystem::is_empty(folder, error) && !error;
}

// lstat describes a link itself, not its target; a failed call leaves mode 0.
mode_t FolderMode(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// The session's runtime folder and the cache folder of a user, fresh for each case.
struct Session {
    std::string runtime = testing_support::MakeTempFolder("runtime");
    std::string cache = testing_support::MakeTempFolder("cache");
    // The variables are declared after the folders they name, so both folders exist before the
    // variables are set.
    ScopedEnvVar runtimeVar{"XDG_RUNTIME_DIR", runtime};
    ScopedEnvVar cacheVar{"XDG_CACHE_HOME", cache};
};

} // namespace

TEST(OwnFolder, WhatIsPlantedUnderAFolderOfTheProgramsOwnIsRefusedByNameAndNothingIsMadeInIt) {
    // format is the error message Make is expected to give, filled in with the planted path.
    struct Planted {
        const char* what;
        const char* format;
        std::function<void(const std::string& at, const std::string& elsewhere)> plant;
    };
    std::vector<Planted> planted = {
        {"a link to another folder", OwnFolder::kLinkFormat,
         [](const std::string& at, const std::string& elsewhere) {
             ASSERT_EQ(symlink(elsewhere.c_str(), at.c_str()), 0);
         }},
        {"a dangling link", OwnFolder::kLinkFormat,
         [](const std::string& at, const std::string& elsewhere) {
             // The link points at a name that does not yet exist inside elsewhere, so a folder
             // made through it would show up in the emptiness check.
             ASSERT_EQ(symlink((elsewhere + "/made-through-the-link").c_str(), at.c_str()), 0);
         }},
        {"a file", OwnFolder::kNotAFolderFormat,
         [](const std::string& at, const std::string&) {
             const int fd = open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
             ASSERT_GE(fd, 0);
             close(fd);
         }},
    };
    // Only the superuser can give a folder to someone else.
    if (geteuid() == 0)
        planted.push_back({"another user's folder", OwnFolder::kOtherOwnerFormat,
                           [](const std::string& at, const std::string&) {
                               ASSERT_EQ(mkdir(at.c_str(), 0777), 0);
                               ASSERT_EQ(chown(at.c_str(), 65534, 65534), 0);
                           }});
    // withRuntime decides whether XDG_RUNTIME_DIR stays set, at returns where to plant, and make
    // asks the program for its folder.
    struct Place {
        const char* what;
        bool withRuntime;
        std::function<std::string(const Session&)> at;
        std::function<std::string(std::string*)> make;
    };
    // Without a runtime folder, PrivateFolder falls back to run under the program's folder in the
    // cache, so a plant at either level must be refused. TempFolder uses the cache even when a
    // runtime folder is set.
    const Place places[] = {
        {"the private folder in the runtime folder", true,
         [](const Session& s) { return s.runtime + "/Orvane"; },
         [](std::string* error) { return fw::Paths::PrivateFolder(error); }},
        {"the private folder's parent in the cache folder", false,
         [](const Session& s) { return s.cache + "/Orvane"; },
         [](std::string* error) { return fw::Paths::PrivateFolder(error); }},
        {"the private folder in the cache folder", false,
         [](const Session& s) {
             // The parent is made as a private folder, so only the run folder below it is planted.
             EXPECT_EQ(mkdir((s.cache + "/Orvane").c_str(), 0700), 0);
             return s.cache + "/Orvane/run";
         },
         [](std::string* error) { return fw::Paths::PrivateFolder(error); }},
        {"the temporary folder", true, [](const Session& s) { return s.cache + "/Orvane"; },
         [](std::string* error) { return fw::Paths::TempFolder(error); }},
    };
    for (const Planted& p : planted) {
        for (const Place& place : places) {
            SCOPED_TRACE(std::string(p.what) + " at " + place.what);
            const Session session;
            // An empty value clears the runtime folder for the places that test the cache
            // fallback.
            const ScopedEnvVar runtime("XDG_RUNTIME_DIR", place.withRuntime ? session.runtime : "");
            const std::string elsewhere = testing_support::MakeTempFolder("elsewhere");
            const std::string at = place.at(session);
            // A failed ASSERT inside the lambda returns only from the lambda, so this wrapper is
            // what stops the case.
            ASSERT_NO_FATAL_FAILURE(p.plant(at, elsewhere));

            std::string error;
            // An empty path means refusal, and the error must name exactly the planted path.
            EXPECT_EQ(place.make(&error), "");
            EXPECT_EQ(error, fw::Format(p.format, at.c_str()));
            EXPECT_TRUE(IsEmpty(elsewhere)) << "nothing is made where the link leads";
        }
    }
}

TEST(OwnFolder, TheProgramsFoldersAreMadePrivateInsideTheUsersFolderWhereverThatLies) {
    const Session session;
    const ScopedEnvVar noRuntime("XDG_RUNTIME_DIR", "");
    // The user keeps the cache on another disk: the link at the cache folder is the user's choice.
    const std::string disk = testing_support::MakeTempFolder("disk");
    const std::string linkedCache = session.cache + "/linked";
    ASSERT_EQ(symlink(disk.c_str(), linkedCache.c_str()), 0);
    const ScopedEnvVar cache("XDG_CACHE_HOME", linkedCache);
    // 0755 is wider than needed, so the 0700 check below shows that an existing folder of the
    // user's own is narrowed.
    ASSERT_EQ(mkdir((disk + "/Orvane").c_str(), 0755), 0);

    std::string error;
    // The path is returned as configured, through the link, not resolved to the disk.
    EXPECT_EQ(fw::Paths::PrivateFolder(&error), linkedCache + "/Orvane/run") << error;
    EXPECT_EQ(FolderMode(disk + "/Orvane"), 0700u);
    EXPECT_EQ(FolderMode(disk + "/Orvane/run"), 0700u);

    // A folder every user may change lets anyone swap the program's folder for another; with the
    // sticky bit only its owner may.
    const std::string shared = testing_support::MakeTempFolder("shared");
    // Without the sticky bit, mode 0777 lets any user rename or remove entries here, so Make must
    // refuse and create nothing.
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    EXPECT_EQ(OwnFolder::Make(shared, {"Orvane"}, &error), "");
    EXPECT_EQ(error, fw::Format(OwnFolder::kOpenToAllFormat, shared.c_str()));
    EXPECT_TRUE(IsEmpty(shared));
    // 01777 adds the sticky bit, the usual mode of shared temporary folders, after which Make goes
    // ahead.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    EXPECT_EQ(OwnFolder::Make(shared, {"Orvane"}, &error), shared + "/Orvane") << error;
}
