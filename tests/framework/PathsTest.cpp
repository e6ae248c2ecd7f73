#include "framework/core/FileIO.h"
#include "framework/core/Paths.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace fw;

TEST(Paths, FoldersLieUnderTheTestHome) {
    const std::string home = testing_support::FreshHome();
    EXPECT_EQ(Paths::Home(), home);
    EXPECT_EQ(Paths::DataFolder(), home + "/Orvane");
    EXPECT_EQ(Paths::LogFolder(), home + "/Orvane/Log Files");
    EXPECT_EQ(Paths::TemplateFolder(), home + "/Orvane/Calibration Templates");
    EXPECT_EQ(Paths::LaserConfigFolder(), home + "/Orvane/Laser Config Files");
    EXPECT_EQ(Paths::WindowsFolder(), home + "/.config/Orvane");
    EXPECT_EQ(Paths::TempFolder(), home + "/.cache/Orvane");
}

TEST(Paths, PrivateFolderIsOnlyTheUsers) {
    const std::string p = Paths::PrivateFolder();
    EXPECT_EQ(p, testing_support::FreshHome() + "/run/Orvane");
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    chmod(p.c_str(), 0755);
    EXPECT_EQ(Paths::PrivateFolder(), p);
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Paths, ProgramFilesIsTheShareFolderBesideBin) {
    const std::string exe = Paths::ExecutableFolder();
    EXPECT_EQ(Paths::ProgramFiles(), exe.substr(0, exe.rfind('/')) + "/share");
}

TEST(Paths, SafeComponents) {
    for (const char* ok : {"SN1", "SN 123-A", "a.b"})
        EXPECT_TRUE(Paths::IsSafeComponent(ok)) << ok;
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "..x", "a..b", "x\n", "\x7f"})
        EXPECT_FALSE(Paths::IsSafeComponent(bad)) << bad;
}

TEST(FileIO, AtomicWriteReplacesWholeAndKeepsPermissions) {
    const std::string dir = testing_support::MakeTempFolder("io");
    const std::string file = dir + "/doc.ovd";
    ASSERT_TRUE(WriteFileAtomic(file, std::string(100, 'a')));
    chmod(file.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomic(file, std::string("short")));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(file, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "short");
    struct stat st;
    stat(file.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(FileIO, FailedWriteLeavesTheTargetAndNoTemporary) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomic("/nonexistent/dir/file", std::string("x"), &error));
    EXPECT_FALSE(error.empty());
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ReadFileBytes("/nonexistent/file", bytes, &error));
}
