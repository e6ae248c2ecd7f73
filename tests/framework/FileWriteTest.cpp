// How the program makes and writes its files: never through the process's umask, with blocking
// descriptors, copies where hard links are refused, and what killed writes left behind removed.
#include "framework/core/FileIO.h"
#include "framework/core/Paths.h"
#include "tests/common/SystemCallFaults.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using testing_support::SystemCallFaults;

namespace {

// Reads through the program's own reader without checking its result, so a read failure shows up
// as a text mismatch.
std::string Text(const std::string& path) {
    std::vector<uint8_t> bytes;
    fw::ReadFileBytes(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Only the permission, setuid, setgid and sticky bits are kept. A failed stat leaves st zeroed, so
// a missing file reads as mode 0.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Every name except . and .., so leftover temporary files can be seen; a folder that cannot be
// opened gives an empty set.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* e = readdir(dir))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        closedir(dir);
    }
    return names;
}

// True when the status flags lack O_NONBLOCK; a failing fcntl counts as not blocking.
bool Blocks(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_NONBLOCK) == 0;
}

} // namespace

TEST(FileWrite, NewAndReplacedFilesGetTheirModeWithoutTouchingTheUmask) {
    const std::string dir = testing_support::MakeTempFolder("mode");
    // With umask 027, a new file requested as 0666 gets 0666 & ~027 = 0640, which is the mode
    // checked below.
    const mode_t before = umask(027);
    SystemCallFaults::ResetCounts();
    ASSERT_TRUE(fw::WriteFileAtomic(dir + "/new.ovd", std::string("new")));
    ASSERT_TRUE(fw::WriteFileAtomic(dir + "/new.ovd", std::string("again")));
    // The count is read before the umask is restored, because the test's own restoring call may be
    // counted as well.
    const int calls = SystemCallFaults::UmaskCalls();
    umask(before);
    // Any change of the umask, however short, gives a file another thread makes meanwhile mode 0666.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ModeOf(dir + "/new.ovd"), 0640u) << "0666 less the umask";
    EXPECT_EQ(Text(dir + "/new.ovd"), "again");

    // 0604 is a mode no umask could produce here from 0666 (that gives 0640), so finding it after
    // the replace shows the old file's bits were carried over.
    ASSERT_EQ(chmod((dir + "/new.ovd").c_str(), 0604), 0);
    ASSERT_TRUE(fw::WriteFileAtomic(dir + "/new.ovd", std::string("kept")));
    EXPECT_EQ(ModeOf(dir + "/new.ovd"), 0604u) << "a replaced file keeps its bits";
    EXPECT_EQ(Names(dir), std::set<std::string>{"new.ovd"}) << "no temporary file is left";
}

TEST(FileWrite, DescriptorsBlockOnceTheOpenChecksArePassed) {
    const std::string dir = testing_support::MakeTempFolder("block");
    const std::string file = dir + "/log.txt";
    ASSERT_TRUE(fw::WriteFileAtomic(file, std::string("x")));
    fw::FileStamp opened;
    // On success OpenRegularFile returns a descriptor and fills opened; a negative value means it
    // failed.
    const int fd = fw::OpenRegularFile(file, opened);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(Blocks(fd));
    close(fd);
    for (std::FILE* f : {fw::OpenForAppend(file), fw::OpenForRewrite(file)}) {
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(Blocks(fileno(f)));
        std::fclose(f);
    }
}

TEST(FileWrite, AFileWrittenOnceIsCopiedWhereHardLinksAreRefused) {
    const std::vector<uint8_t> bytes{'O', 'V', 'D', 0, 1, 2};
    // The same writes run once with hard links allowed and once with them refused by the fault
    // layer. The copying fallback must give the same bytes and mode, and must likewise refuse a
    // second write.
    for (const bool refused : {false, true}) {
        const std::string dir = testing_support::MakeTempFolder("once");
        const std::string copy = dir + "/SN1#1.ovd";
        SystemCallFaults::RefuseLinks(refused);
        SystemCallFaults::ResetCounts();
        std::string error;
        const bool written = fw::WriteFileOnce(copy, bytes, 0640, &error);
        // This second write must fail, and the text check below confirms the first bytes were
        // kept.
        const bool again = fw::WriteFileOnce(copy, std::vector<uint8_t>{'x'}, 0640, &error);
        // Refusal is switched off right after the writes so that later file operations link
        // normally.
        SystemCallFaults::RefuseLinks(false);
        // A link is attempted in both rounds; in the refused round the copy is made only after
        // that attempt.
        EXPECT_GT(SystemCallFaults::LinkCalls(), 0) << refused;
        ASSERT_TRUE(written) << refused << ": " << error;
        EXPECT_EQ(Text(copy), std::string(bytes.begin(), bytes.end())) << refused;
        EXPECT_EQ(ModeOf(copy), 0640u) << refused;
        EXPECT_FALSE(again) << "a name that is taken is never written over";
        EXPECT_EQ(Names(dir), std::set<std::string>{"SN1#1.ovd"}) << "no temporary file is left";
    }
}

// Of the files aged one hour, only the unlocked .save. and .copy. files with a six-character
// suffix count as left by killed writes. The fresh one, the one with another prefix, the one with
// a longer suffix, the locked one and the link are kept.
TEST(FileWrite, WhatKilledWritesLeftIsRemovedAndWritesUnderWayAreNot) {
    const std::string dir = testing_support::MakeTempFolder("stale");
    const auto make = [&](const std::string& name, time_t age) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(fw::WriteFileAtomic(path, std::string(64, 'x')));
        // Both access and modification times are set back by age seconds; with age 0 the file
        // keeps the current time and counts as just made.
        const timespec times[2] = {{time(nullptr) - age, 0}, {time(nullptr) - age, 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        return path;
    };
    make(".save.Ab12Cd", 3600);
    make(".copy.Xy34Ef", 3600);
    const std::string writing = make(".save.Gh56Ij", 3600);
    make(".save.Kl78Mn", 0);       // only just made
    make(".SN2.ovd.Op90Qr", 3600); // not one of ours
    make(".save.Toolong7", 3600);  // no temporary name
    make("SN1.ovd", 3600);
    // The link is named like a copy temporary and points at an hour-old file, so following it
    // would find something that looks stale.
    ASSERT_EQ(symlink((dir + "/SN1.ovd").c_str(), (dir + "/.copy.Lk12Ab").c_str()), 0);
    // A write under way holds its temporary file locked.
    const int held = open(writing.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // flock locks belong to the open file, so a lock attempt by the sweep through its own
    // descriptor conflicts with this one, and the file must be recognised as in use.
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    // The 2 counts .save.Ab12Cd and .copy.Xy34Ef.
    EXPECT_EQ(fw::RemoveStaleTemporaries(dir, {fw::kSaveTemporaryPrefix, fw::kCopyTemporaryPrefix}), 2);
    close(held);
    EXPECT_EQ(Names(dir), (std::set<std::string>{".save.Gh56Ij", ".save.Kl78Mn", ".SN2.ovd.Op90Qr",
                                                 ".save.Toolong7", "SN1.ovd", ".copy.Lk12Ab"}));
    EXPECT_EQ(Text(dir + "/SN1.ovd"), std::string(64, 'x')) << "a link's target is never touched";
}

TEST(FileWrite, FilesUnderTheLongestNameTheFolderTakesAreWrittenReplacedAndCopied) {
    const std::string dir = testing_support::MakeTempFolder("long");
    // 251 characters plus .ovd make 255, the longest single name common Linux file systems accept,
    // so these writes pass only if no temporary name is made by lengthening the target's.
    const std::string name = std::string(251, 'n') + ".ovd";
    std::string error;
    ASSERT_TRUE(fw::WriteFileAtomic(dir + "/" + name, std::string("first"), &error)) << error;
    ASSERT_TRUE(fw::WriteFileAtomic(dir + "/" + name, std::string("second"), &error)) << error;
    EXPECT_EQ(Text(dir + "/" + name), "second");
    // The copy's name is 255 characters too, so WriteFileOnce is checked the same way.
    const std::string copy = std::string(255, 'c');
    ASSERT_TRUE(fw::WriteFileOnce(dir + "/" + copy, std::vector<uint8_t>{'x'}, 0600, &error)) << error;
    EXPECT_EQ(Names(dir), (std::set<std::string>{name, copy})) << "no temporary file is left";
}
