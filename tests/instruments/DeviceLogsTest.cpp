/*
 * Tests the error list and the communication log kept by the device logs. Errors are kept once
 * each and reported only when new since the last read or mark. The comm log folds repeated lines
 * into counted ones and names control characters. It keeps a bounded number of lines and writes
 * the oldest to an overflow file in the cache folder, refusing a symbolic link there. Readers get
 * copies while a worker thread appends, and WriteLogFile writes only the error list and reports
 * failures through the prompt in the context.
 */
#include "devices/DeviceLogs.h"
#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/OwnFolder.h"
#include "framework/core/Paths.h"
#include "framework/core/ScriptedPrompt.h"
#include "tests/common/ScopedEnvVar.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(ErrorList, RepeatedErrorIsKeptOnceAndReportedAgainAlone) {
    CDeviceLogs logs;
    // An empty error text adds nothing, so there is still nothing new to report.
    logs.AddError("");
    EXPECT_EQ(logs.HasNewErrors(), 0);
    logs.AddError("A");
    logs.AddError("B");
    std::string text = "before:";
    // GetLastError appends the unread errors to the string it is given, one per line, and returns
    // 1; a second call finds nothing new, returns 0 and leaves the string as it was.
    EXPECT_EQ(logs.GetLastError(text), 1);
    EXPECT_EQ(text, "before:A\nB\n");
    EXPECT_EQ(logs.HasNewErrors(), 0);
    EXPECT_EQ(logs.GetLastError(text), 0);
    EXPECT_EQ(text, "before:A\nB\n");

    logs.AddError("C");
    // After a read, only the error added since then is reported.
    EXPECT_EQ(logs.GetLastError(), "C\n");

    // The same failure again is not a new entry; it is reported once more, and only it: the
    // operator's box after this command must not repeat the failures of earlier ones.
    logs.AddError("C");
    EXPECT_EQ(logs.HasNewErrors(), 1);
    EXPECT_EQ(logs.GetLastError(), "C\n");
    // Once the repeat has been reported, nothing is left to report.
    EXPECT_EQ(logs.GetLastError(), "");
}

// A command or a run marks the list at its start: its box shows what it met, not what an earlier
// command left unread; the same failure again after the mark is its own.
TEST(ErrorList, AMarkKeepsEarlierUnreadErrorsOutOfTheNextReport) {
    CDeviceLogs logs;
    logs.AddError("ERROR MOVE: refused long ago");
    // The mark counts as a read, so the old refusal never shows up in the next report.
    logs.MarkErrorsRead();
    EXPECT_EQ(logs.HasNewErrors(), 0);
    logs.AddError("Invalid TempComp");
    EXPECT_EQ(logs.GetLastError(), "Invalid TempComp\n");
    logs.MarkErrorsRead();
    logs.AddError("Invalid TempComp");
    EXPECT_EQ(logs.GetLastError(), "Invalid TempComp\n");
}

TEST(CommLog, StatusPollFoldsIntoTwoCountedLines) {
    CDeviceLogs logs;
    logs.AddCommLog("VERSION", "<< ");
    logs.AddCommLog("KV 4.2", ">> ");
    for (int i = 0; i < 100; ++i) {
        logs.AddCommLog("\x02", "<< ");
        logs.AddCommLog("READY", ">> ");
    }
    const std::vector<std::string> expected = {"<< VERSION", ">> KV 4.2", "<< CTRL-B (Status) [100]",
                                               ">> READY [100]"};
    // The status byte is logged by name, and the 100 poll pairs fold into their two lines with a
    // count rather than 200 lines.
    EXPECT_EQ(logs.GetListCommLog().Lines(), expected);
}

TEST(CommLog, FoldingRules) {
    struct Case {
        const char* what;
        std::vector<std::string> added; // each logged with ">> "
        std::vector<std::string> lines;
    };
    // As the cases show, a text equal to the last or second-last line raises that line's count in
    // place; a text merely contained in a line is a new line; in the shortest logs a repeat is
    // appended.
    const Case cases[] = {
        {"two lines or fewer always append", {"%", "%"}, {">> %", ">> %"}},
        {"a repeat of the second-last line", {"A", "B", "C", "B"}, {">> A", ">> B [2]", ">> C"}},
        {"a shorter line inside the second-last one stays apart",
         {"A", "BUSYJOG", "B", "BUSY"},
         {">> A", ">> BUSYJOG", ">> B", ">> BUSY"}},
        {"a shorter line inside the last one stays apart",
         {"A", "B", "ERROR 12", "ERROR"},
         {">> A", ">> B", ">> ERROR 12", ">> ERROR"}},
        {"the count survives a line appended behind it",
         {"P", "Q", "S", "S", "T", "S"},
         {">> P", ">> Q", ">> S [3]", ">> T"}},
        {"a prompt after a folded prompt", {"A", "%", "B", "%", "B", "%"}, {">> A", ">> % [3]", ">> B [2]"}},
        {"empty texts add nothing", {"", "A", ""}, {">> A"}},
    };
    for (const Case& c : cases) {
        CCommLog log;
        for (const std::string& text : c.added)
            log.Add(text, ">> ");
        EXPECT_EQ(log.Lines(), c.lines) << c.what;
    }
}

TEST(CommLog, ControlCharactersAreLoggedByName) {
    // Only the five control bytes listed get a descriptive name; other single control bytes show
    // as CTRL and their letter, and a text of more than one byte is logged as it is.
    const std::pair<std::string, std::string> cases[] = {
        {"\x02", "CTRL-B (Status)"},
        {"\x03", "CTRL-C (Clear Errors)"},
        {"\x05", "CTRL-E (Echo Communication)"},
        {"\x0E", "CTRL-N (Normal Communication)"},
        {"\x19", "CTRL-Y (E-Stop)"},
        {"\x01", "CTRL-A"},
        {"A", "A"},
        {"\x02\x02", "\x02\x02"},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(CCommLog::ControlCharName(text), name);
}

TEST(CommLog, OldestLinesOverflowToTheTemporaryFolder) {
    // Any overflow file left by an earlier run is removed so that the file holds only this run's
    // lines.
    std::remove(CCommLog::OverflowPath().c_str());
    CCommLog log;
    for (int i = 1; i <= 2005; ++i)
        log.Add("line " + std::to_string(i), "<< ");
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 2001u);
    EXPECT_EQ(lines.front(), "<< line 5");
    EXPECT_EQ(lines.back(), "<< line 2005");
    // The overflow path is built from the home folder that the test support sets up, under .cache.
    EXPECT_EQ(CCommLog::OverflowPath(), testing_support::FreshHome() + "/.cache/Orvane/OrvaneComm.log");
    EXPECT_EQ(ReadText(CCommLog::OverflowPath()), "<< line 1\n<< line 2\n<< line 3\n<< line 4\n");
}

TEST(CommLog, ReadersGetCopiesAndSeeWhatIsNew) {
    CDeviceLogs logs;
    EXPECT_EQ(logs.HasNewCommLogs(), 0);
    logs.AddCommLog("A", "<< ");
    EXPECT_EQ(logs.HasNewCommLogs(), 1);
    // ReadLines hands back a copy and clears the new-lines flag; a line added later does not
    // change the copy.
    const std::vector<std::string> copy = logs.GetListCommLog().ReadLines();
    EXPECT_EQ(logs.HasNewCommLogs(), 0);
    logs.AddCommLog("B", ">> ");
    EXPECT_EQ(copy, std::vector<std::string>{"<< A"});
    EXPECT_EQ(logs.HasNewCommLogs(), 1);
    logs.EmptyCommLogList();
    EXPECT_EQ(logs.GetListCommLog().Count(), 0u);
}

TEST(CommLog, WorkerAppendsWhileAWindowReads) {
    CCommLog log;
    std::thread worker([&] {
        for (int i = 0; i < 4000; ++i)
            log.Add("poll " + std::to_string(i), "<< ");
    });
    size_t seen = 0;
    // The reader keeps copying until it sees kMaxLines lines; each copy must hold only whole poll
    // lines even while the worker writes.
    while (seen < CCommLog::kMaxLines) {
        const std::vector<std::string> lines = log.ReadLines();
        for (const std::string& line : lines)
            ASSERT_EQ(line.rfind("<< poll ", 0), 0u);
        seen = lines.size();
    }
    worker.join();
    // After 4000 lines the log holds kMaxLines + 1 lines, the last being the final poll.
    EXPECT_EQ(log.Count(), CCommLog::kMaxLines + 1);
    EXPECT_EQ(log.Lines().back(), "<< poll 3999");
}

TEST(DeviceLogs, EmptyingOneListLeavesTheOther) {
    CDeviceLogs logs;
    logs.AddError("Port lost");
    logs.AddCommLog("READY", ">> ");
    logs.EmptyCommLogList();
    EXPECT_EQ(logs.GetLastError(), "Port lost\n");
    logs.AddCommLog("READY", ">> ");
    logs.EmptyErrorList();
    EXPECT_EQ(logs.HasNewErrors(), 0);
    EXPECT_EQ(logs.GetListCommLog().Lines(), std::vector<std::string>{">> READY"});
}

TEST(DeviceLogs, WriteLogFileWritesTheErrorListOnly) {
    fw::ScriptedPrompt prompt;
    fw::AppContext ctx;
    ctx.prompt = &prompt;
    fw::ScopedContext scope(ctx);
    const std::string folder = testing_support::MakeTempFolder("log");
    const std::string path = folder + "/CmmSession.log";

    CDeviceLogs logs;
    logs.AddCommLog("READY", ">> ");
    // With no errors, WriteLogFile returns 0 without creating a file and without a message, even
    // though comm lines exist.
    EXPECT_EQ(logs.WriteLogFile(path), 0);
    EXPECT_FALSE(std::ifstream(path).good()) << "an empty error list creates no file";

    logs.AddError("First");
    logs.AddError("Second");
    EXPECT_EQ(logs.WriteLogFile(path), 1);
    EXPECT_EQ(ReadText(path), "First\nSecond\n");
    EXPECT_EQ(logs.WriteLogFile(path), 1);
    EXPECT_EQ(ReadText(path), "First\nSecond\n") << "the file is replaced";
    logs.EmptyErrorList();
    logs.AddError("Third");
    // The append flag adds the current list to the existing file instead of replacing it.
    EXPECT_EQ(logs.WriteLogFile(path, true), 1);
    EXPECT_EQ(ReadText(path), "First\nSecond\nThird\n");
    EXPECT_TRUE(prompt.Calls().empty());

    const std::string bad = folder + "/missing/CmmSession.log";
    // A path in a folder that does not exist fails, and the prompt shows the path with an error
    // icon.
    EXPECT_EQ(logs.WriteLogFile(bad), 0);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text,
              "Log file could not be created. Please check \nthe file name in the options dialog:\n\n" + bad);
    EXPECT_EQ(prompt.Calls()[0].style & fw::MB_ICONMASK, unsigned(fw::MB_ICONERROR));
}

TEST(DeviceLogs, WriteErrorIsReportedWithTheSystemText) {
    fw::ScriptedPrompt prompt;
    fw::AppContext ctx;
    ctx.prompt = &prompt;
    fw::ScopedContext scope(ctx);
    CDeviceLogs logs;
    logs.AddError(std::string(8192, 'E'));
    // /dev/full accepts the open and fails every write.
    EXPECT_EQ(logs.WriteLogFile("/dev/full"), 0);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, "Log file could not be opened because:\n\nNo space left on device");
}

TEST(DeviceLogs, TheSessionLogAndTheCommOverflowNeverFollowAPlantedLink) {
    fw::ScriptedPrompt prompt;
    fw::AppContext ctx;
    ctx.prompt = &prompt;
    fw::ScopedContext scope(ctx);
    const std::string victim = testing_support::MakeTempFolder("elsewhere") + "/victim";
    std::ofstream(victim) << "mine\n";
    const std::string session = testing_support::MakeTempFolder("log") + "/CmmSession.log";
    for (const std::string& log : {session, CCommLog::OverflowPath()}) {
        std::remove(log.c_str());
        // Both the session log and the comm overflow file are made links to the victim file before
        // anything is written.
        ASSERT_EQ(symlink(victim.c_str(), log.c_str()), 0) << log;
    }
    CDeviceLogs logs;
    logs.AddError("First");
    EXPECT_EQ(logs.WriteLogFile(session, true), 0);
    EXPECT_EQ(logs.WriteLogFile(session, false), 0);
    CCommLog comm;
    for (int i = 1; i <= 2005; ++i)
        comm.Add("line " + std::to_string(i), "<< ");
    // Neither write follows the links: both WriteLogFile calls return 0 and the 2005 comm lines
    // never reach the victim.
    EXPECT_EQ(ReadText(victim), "mine\n");
    std::remove(CCommLog::OverflowPath().c_str());
}

TEST(CommLog, ALinkPlantedAtTheTemporaryFolderGetsNoLineAndTheOperatorIsToldOnce) {
    fw::ScriptedPrompt prompt;
    fw::AppContext ctx;
    ctx.prompt = &prompt;
    fw::ScopedContext scope(ctx);
    const std::string cache = testing_support::MakeTempFolder("cache");
    // XDG_CACHE_HOME redirects the cache folder into a temporary one, where the Orvane folder is a
    // link to another place.
    const testing_support::ScopedEnvVar cacheHome("XDG_CACHE_HOME", cache);
    const std::string elsewhere = testing_support::MakeTempFolder("elsewhere");
    ASSERT_EQ(symlink(elsewhere.c_str(), (cache + "/Orvane").c_str()), 0);

    CCommLog log;
    for (int i = 1; i <= 2010; ++i)
        log.Add("line " + std::to_string(i), "<< ");
    // The overflow is refused, but the log still drops its oldest lines and stays at 2001 lines.
    EXPECT_EQ(log.Lines().size(), 2001u) << "the log stays bounded";
    // Ten lines overflow, yet the operator gets one message, with an exclamation icon, naming the
    // linked folder.
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text,
              fw::Format(CCommLog::kOverflowRefusedFormat,
                         fw::Format(fw::OwnFolder::kLinkFormat, (cache + "/Orvane").c_str()).c_str()));
    EXPECT_EQ(prompt.Calls()[0].style & fw::MB_ICONMASK, unsigned(fw::MB_ICONEXCLAMATION));
    EXPECT_FALSE(fw::Paths::Exists(elsewhere + "/OrvaneComm.log"));
    // After the refusal the overflow path reads as empty.
    EXPECT_EQ(CCommLog::OverflowPath(), "");
}
