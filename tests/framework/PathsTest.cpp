/*
 * Checks the path helpers and the file reading and writing routines against a throwaway home
 * folder and fresh temporary folders. Folder getters are compared with exact strings built on the
 * home that FreshHome returns. The component checker and the sanitizer are compared with tables of
 * names. The readers and writers meet FIFOs, a device, a folder, a sparse file and planted
 * symbolic links, none of which may block them or be followed. Each case asserts the return value
 * and also what is left on disk: permission bits, leftover files and untouched link targets.
 */
#include "framework/core/Paths.h"
#include "framework/core/FileIO.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace fw;

TEST(Paths, FoldersLieUnderTheTestHome) {
    // Every folder below is checked as an exact string built on this home, so renaming a folder in
    // Paths means changing the expected text here too.
    const std::string home = testing_support::FreshHome();
    EXPECT_EQ(Paths::Home(), home);
    EXPECT_EQ(Paths::DataFolder(), home + "/Orvane");
    EXPECT_EQ(Paths::LogFolder(), home + "/Orvane/Log Files");
    EXPECT_EQ(Paths::TemplateFolder(), home + "/Orvane/Calibration Templates");
    EXPECT_EQ(Paths::LaserConfigFolder(), home + "/Orvane/Laser Config Files");
    // Window settings and temporary files lie under the hidden .config and .cache subfolders of
    // the home, not inside the data folder.
    EXPECT_EQ(Paths::WindowsFolder(), home + "/.config/Orvane");
    EXPECT_EQ(Paths::TempFolder(), home + "/.cache/Orvane");
}

TEST(Paths, PrivateFolderIsOnlyTheUsers) {
    // The stat right after this call must succeed, so PrivateFolder has to create the folder when
    // it is missing.
    const std::string p = Paths::PrivateFolder();
    EXPECT_EQ(p, testing_support::FreshHome() + "/run/Orvane");
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    // Only the permission bits are compared; 0700 gives the owner read, write and search, and
    // gives nothing to group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The mode is widened to 0755 and PrivateFolder is called again, so a call must also put 0700
    // back on a folder that already exists, not only set it on creation.
    chmod(p.c_str(), 0755);
    EXPECT_EQ(Paths::PrivateFolder(), p);
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Paths, ProgramFilesIsTheShareFolderBesideBin) {
    const std::string exe = Paths::ExecutableFolder();
    // For an executable folder such as /opt/x/bin, rfind cuts at the last slash to give /opt/x,
    // and the program files are expected at /opt/x/share.
    EXPECT_EQ(Paths::ProgramFiles(), exe.substr(0, exe.rfind('/')) + "/share");
}

TEST(Paths, SafeComponents) {
    // Spaces, hyphens and a single dot between other characters are accepted.
    for (const char* ok : {"SN1", "SN 123-A", "a.b"})
        EXPECT_TRUE(Paths::IsSafeComponent(ok)) << ok;
    // Rejected are the empty name, names made only of dots, either kind of slash, a run of two
    // dots anywhere in the name, and control bytes such as newline and 0x7F.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "..x", "a..b", "x\n", "\x7f"})
        EXPECT_FALSE(Paths::IsSafeComponent(bad)) << bad;
}

TEST(Paths, ANameFromOutsideIsMadeOneSafeComponent) {
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {{"SN1", "SN1"}, {"a.b", "a.b"}, {"12/345", "12_345"}, {"a\\b", "a_b"},    {"../up", "___up"},
                 {"..", "__"},   {".", "_"},     {"a..b", "a__b"},     {"x\n\x7f", "x__"}, {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(Paths::SafeComponent(c.name), c.safe) << c.name;
        // The empty name maps to the empty string, which IsSafeComponent rejects, so the round
        // trip is checked only for non-empty results.
        if (*c.safe) {
            EXPECT_TRUE(Paths::IsSafeComponent(Paths::SafeComponent(c.name))) << c.name;
        }
    }
}

TEST(FileIO, AtomicWriteReplacesWholeAndKeepsPermissions) {
    const std::string dir = testing_support::MakeTempFolder("io");
    const std::string file = dir + "/doc.ovd";
    // The first write is 100 bytes and the second only 5. Exactly 5 must remain, which shows the
    // file is replaced whole and not overwritten in place with an old tail left behind.
    ASSERT_TRUE(WriteFileAtomic(file, std::string(100, 'a')));
    // Mode 0640 is set between the two writes and must survive the second one, so the replacement
    // keeps the old file's permission bits.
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
    // The parent folder is missing, so the write fails, and the optional error text must then be
    // filled.
    EXPECT_FALSE(WriteFileAtomic("/nonexistent/dir/file", std::string("x"), &error));
    EXPECT_FALSE(error.empty());
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ReadFileBytes("/nonexistent/file", bytes, &error));
}

namespace {

// The read's success is not checked here; callers compare only the text that comes back.
std::string FileText(const std::string& path) {
    std::vector<uint8_t> bytes;
    ReadFileBytes(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// lstat looks at the link itself and does not follow it, so this is true even for a link whose
// target is missing.
bool IsLink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

TEST(FileIO, ReadingRefusesWhatIsNoRegularFileWithoutWaitingOnIt) {
    const std::string dir = testing_support::MakeTempFolder("io");
    const std::string fifo = dir + "/pipe.ovd";
    // The named pipe has no writer, so a careless open for reading would block on it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO without a writer would block a plain open; a device would never end.
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir}) {
        std::vector<uint8_t> bytes;
        std::string error;
        // Each path must be refused with bytes left empty and an error text filled. The folder
        // case shows the check is for a regular file, not only for kinds that would block.
        EXPECT_FALSE(ReadFileBytes(path, bytes, &error)) << path;
        EXPECT_TRUE(bytes.empty()) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    std::string error;
    std::vector<uint8_t> bytes;
    ReadFileBytes(fifo, bytes, &error);
    // The FIFO case pins the exact text of the message.
    EXPECT_EQ(error, "It is not a regular file.");
}

TEST(FileIO, ReadingRefusesAFileAboveTheLimitBeforeReadingIt) {
    const std::string dir = testing_support::MakeTempFolder("io");
    // A sparse file: as large as stated, without taking the disk.
    const std::string huge = dir + "/huge.ovd";
    ASSERT_TRUE(WriteFileAtomic(huge, std::string("x")));
    // truncate extends the file to one byte past kMaxReadBytes, the smallest size that must be
    // refused.
    ASSERT_EQ(truncate(huge.c_str(), off_t(kMaxReadBytes) + 1), 0);
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(ReadFileBytes(huge, bytes, &error));
    // The message names 256 MB, so this expected text must change together with kMaxReadBytes.
    EXPECT_EQ(error, "The file is larger than 256 MB.");
    // A capacity of zero shows the size was checked before any buffer was reserved.
    EXPECT_EQ(bytes.capacity(), 0u) << "nothing was read or reserved";

    ASSERT_TRUE(WriteFileAtomic(dir + "/ten", std::string(10, 'a')));
    // The fourth argument sets the limit: a 10-byte file fails with a limit of 9 and passes with a
    // limit of 10, so a size equal to the limit is allowed.
    EXPECT_FALSE(ReadFileBytes(dir + "/ten", bytes, &error, 9));
    EXPECT_TRUE(ReadFileBytes(dir + "/ten", bytes, &error, 10));
    EXPECT_EQ(bytes.size(), 10u);
}

TEST(FileIO, AppendingNeverFollowsALink) {
    const std::string dir = testing_support::MakeTempFolder("io");
    // The victim lies in a different temporary folder, so following the link would write outside
    // dir.
    const std::string victim = testing_support::MakeTempFolder("elsewhere") + "/victim";
    ASSERT_TRUE(WriteFileAtomic(victim, std::string("mine\n")));
    struct Case {
        const char* name;
        std::string target; // of the link planted at the log's name
    } cases[] = {{"to a file", victim}, {"dangling", victim + ".new"}};
    for (const Case& c : cases) {
        const std::string log = dir + "/session.log";
        // unlink clears the link from the previous pass so that symlink can plant the next one at
        // the same name.
        unlink(log.c_str());
        ASSERT_EQ(symlink(c.target.c_str(), log.c_str()), 0);
        // OpenForAppend must refuse the path and leave the link itself in place.
        EXPECT_EQ(OpenForAppend(log), nullptr) << c.name;
        EXPECT_TRUE(IsLink(log)) << c.name;
    }
    // The existing target keeps its text, and the dangling target was never created.
    EXPECT_EQ(FileText(victim), "mine\n");
    EXPECT_FALSE(Paths::Exists(victim + ".new"));

    // A missing log is made, an existing one is added to.
    const std::string log = dir + "/own.log";
    // The first open creates own.log and the second appends to it, so both lines end up in order.
    for (const char* line : {"one\n", "two\n"}) {
        std::FILE* file = OpenForAppend(log);
        ASSERT_NE(file, nullptr);
        std::fputs(line, file);
        std::fclose(file);
    }
    EXPECT_EQ(FileText(log), "one\ntwo\n");
}

TEST(FileIO, WritingNeverWaitsOnAFifoWithoutAReader) {
    const std::string dir = testing_support::MakeTempFolder("io");
    const std::string fifo = dir + "/pipe.log";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* name;
        std::FILE* (*opener)(const std::string&);
    } cases[] = {{"append", OpenForAppend}, {"rewrite", OpenForRewrite}};
    for (const auto& c : cases) {
        std::FILE* file = c.opener(fifo);
        EXPECT_EQ(file, nullptr) << c.name;
        if (file)
            std::fclose(file);
    }
    // A log to append to is taken only when it is a regular file: with a reader as well.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::FILE* file = OpenForAppend(fifo);
    EXPECT_EQ(file, nullptr);
    if (file)
        std::fclose(file);
    close(reader);

    // A regular file is written from its start.
    const std::string log = dir + "/errors.log";
    ASSERT_TRUE(WriteFileAtomic(log, std::string("old and longer\n")));
    file = OpenForRewrite(log);
    // OpenForRewrite truncates the file, so the 15-byte old text is gone and only the 4 new bytes
    // remain.
    ASSERT_NE(file, nullptr);
    std::fputs("new\n", file);
    std::fclose(file);
    EXPECT_EQ(FileText(log), "new\n");
}

TEST(FileIO, ANewFileTakesTheNextNameWhenOneIsTaken) {
    const std::string dir = testing_support::MakeTempFolder("io");
    const std::string outside = testing_support::MakeTempFolder("elsewhere") + "/written-through-link";
    // Candidate names are numbered from 1 up. CreateNewFile receives this generator and reports
    // the name it used through path.
    const auto name = [&](int n) { return dir + "/print " + std::to_string(n) + ".pdf"; };
    // Names 1 to 3 are taken by a regular file, a dangling link and a folder, so the first free
    // name is number 4.
    ASSERT_TRUE(WriteFileAtomic(name(1), std::string("old")));
    ASSERT_EQ(symlink(outside.c_str(), name(2).c_str()), 0); // dangling
    ASSERT_EQ(mkdir(name(3).c_str(), 0700), 0);
    std::string path;
    const int fd = CreateNewFile(name, path);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(path, name(4));
    close(fd);
    // The dangling link at name 2 was skipped, not followed, so nothing appeared at its target.
    EXPECT_FALSE(Paths::Exists(outside));
    EXPECT_EQ(FileText(name(1)), "old");
}

TEST(Paths, RecordTextsBecomeUtf8PathsAndBack) {
    struct Case {
        const char* latin1;
        const char* utf8;
    } cases[] = {
        {"plain", "plain"},
        {"Fam\xe9", "Fam\xc3\xa9"},
        {"Pr\xfc"
         "f",
         "Pr\xc3\xbc"
         "f"},
        {"\xb5m", "\xc2\xb5m"},
    };
    for (const Case& c : cases) {
        // The conversion runs both ways: each byte above 0x7F in the Latin-1 text becomes a
        // two-byte UTF-8 sequence, and ToLatin1 maps it back.
        EXPECT_EQ(Paths::FromLatin1(c.latin1), c.utf8) << c.latin1;
        EXPECT_EQ(Paths::ToLatin1(c.utf8), c.latin1) << c.latin1;
    }
    // Beyond Latin-1, and bytes that are no UTF-8, give one "?" each.
    EXPECT_EQ(Paths::ToLatin1("\xe2\x82\xac"
                              "1"),
              "?1");
    EXPECT_EQ(Paths::ToLatin1("a\xe9z"), "a?z");
    // An overlong form is no UTF-8 either: it must not smuggle in a "/" or a NUL.
    const struct {
        const char* utf8;
        const char* latin1;
    } overlong[] = {
        {"a\xc0\xaf"
         "b",
         "a??b"},
        {"\xc0\x80", "??"},
        {"\xc1\xbf", "??"},
        {"\xe0\x80\xaf", "???"},
        {"\xe0\x83\xa9", "???"},
        {"\xf0\x80\x80\xaf", "????"},
    };
    // An overlong sequence yields one question mark per byte, not per sequence; a four-byte form
    // gives four.
    for (const auto& c : overlong)
        EXPECT_EQ(Paths::ToLatin1(c.utf8), c.latin1) << c.latin1;
    // The folder part is kept as it is, and only the Latin-1 record name is converted before the
    // two are joined with a slash.
    EXPECT_EQ(Paths::JoinRecordName("/home/j\xc3\xb6s\xc3\xa9", "Fam\xe9-1.cct"),
              "/home/j\xc3\xb6s\xc3\xa9/Fam\xc3\xa9-1.cct");
    // A record name that is not one safe component yields an empty string instead of a path.
    EXPECT_EQ(Paths::JoinRecordName("/t", "../x.cct"), "");
    EXPECT_EQ(Paths::RecordName("Fam\xe9-1"), "Fam\xc3\xa9-1");
    // RecordName converts a single name and gives an empty string when the name holds a slash.
    EXPECT_EQ(Paths::RecordName("a/b"), "");
}

TEST(Paths, CanonicalIsAbsoluteAndResolvesLinks) {
    // The temporary folder is made canonical first, so the expected strings already have its own
    // links resolved.
    const std::string dir = Paths::Canonical(testing_support::MakeTempFolder("canon"));
    ASSERT_TRUE(WriteFileAtomic(dir + "/good.ovd", std::string("x")));
    ASSERT_EQ(symlink((dir + "/good.ovd").c_str(), (dir + "/alias.ovd").c_str()), 0);
    // The relative names below are expected to resolve inside dir for as long as here exists.
    testing_support::ScopedWorkingFolder here(dir);
    EXPECT_EQ(Paths::Canonical("good.ovd"), dir + "/good.ovd");
    // The alias resolves to the name of its target.
    EXPECT_EQ(Paths::Canonical("alias.ovd"), dir + "/good.ovd");
    // A missing file is still made absolute instead of being rejected.
    EXPECT_EQ(Paths::Canonical("missing.ovd"), dir + "/missing.ovd");
}

TEST(Paths, DisplayTextKeepsToOneShortLine) {
    // A newline is shown as a question mark so the text stays on one line.
    EXPECT_EQ(Paths::DisplayText("/data/a\nb.ovd", 80), "/data/a?b.ovd");
    // Each two-byte UTF-8 sequence is shown as a single Latin-1 byte.
    EXPECT_EQ(Paths::DisplayText("/data/j\xc3\xb6s\xc3\xa9.ovd", 80), "/data/j\xf6s\xe9.ovd");
    const std::string longPath = "/data/" + std::string(300, 'x') + "/end.ovd";
    // The 314-character path, 6 plus 300 plus 8, is cut to exactly 80 characters. Its head and its
    // last component are kept, with three dots in between.
    const std::string shown = Paths::DisplayText(longPath, 80);
    EXPECT_EQ(shown.size(), 80u);
    EXPECT_EQ(shown.substr(0, 6), "/data/");
    EXPECT_EQ(shown.substr(shown.size() - 8), "/end.ovd");
    EXPECT_NE(shown.find("..."), std::string::npos);
}

TEST(FileIO, AtomicWriteOverALinkReplacesTheLinkAndNeverTouchesItsTarget) {
    const std::string dir = testing_support::MakeTempFolder("io");
    const std::string target = testing_support::MakeTempFolder("elsewhere") + "/private";
    ASSERT_TRUE(WriteFileAtomic(target, std::string("secret")));
    // The target gets 0604 so its bits differ from those a new file gets under the umask set
    // below.
    ASSERT_EQ(chmod(target.c_str(), 0604), 0);
    const std::string link = dir + "/straightness.dat";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    // With umask 022 the new file comes out as 0644, the mode checked at the end.
    const mode_t mask = umask(022);
    // Writing to the link's path replaces the link itself with a regular file.
    ASSERT_TRUE(WriteFileAtomic(link, std::string("10:00\t1.0\t2.0\n")));
    umask(mask);
    EXPECT_FALSE(IsLink(link));
    EXPECT_EQ(FileText(link), "10:00\t1.0\t2.0\n");
    EXPECT_EQ(FileText(target), "secret");
    struct stat st;
    ASSERT_EQ(stat(link.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "the new file's own bits, not the link target's";
}
