/*
 * Unit tests for the core support layer. They check that the test doubles (the memory settings
 * store, the capturing event log, the fake clock and the recording message sink) store and return
 * what the code under test gives them. They also check the rules the rest of the program relies on
 * in the shared context, the block arena and the task pool. Each test builds its own objects. Only
 * the AppContext test touches the global context, and it restores the context before it ends.
 */
#include "framework/core/AppContext.h"
#include "framework/core/BlockArena.h"
#include "framework/core/Clock.h"
#include "framework/core/DeviceReading.h"
#include "framework/core/EventLog.h"
#include "framework/core/ManualResetEvent.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"
#include "framework/core/StringRC.h"
#include "framework/core/StringTable.h"
#include "framework/core/TaskPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace fw;

// A name that was never set gives back the caller's default, here 120.
TEST(Settings, MemoryStoreKeepsValuesBySectionAndName) {
    MemorySettingsStore s;
    EXPECT_EQ(s.GetInt("Defaults", "GraphTreeWidth", 120), 120);
    s.SetInt("Defaults", "GraphTreeWidth", 80);
    s.SetText("Defaults", "DefFilePath", "/data");
    s.SetBlob("MainBarState", "Bar0", {1, 2, 3});
    EXPECT_EQ(s.GetInt("Defaults", "GraphTreeWidth", 120), 80);
    EXPECT_EQ(s.GetText("Defaults", "DefFilePath"), "/data");
    EXPECT_EQ(s.FindBlob("MainBarState", "Bar0"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(s.FindInt("Defaults", "DefFilePath")); // a text is not an int
    // Two names: the int and the text. The blob was stored under a different section, so it does
    // not count.
    EXPECT_EQ(s.Names("Defaults").size(), 2u);
    s.Remove("Defaults", "GraphTreeWidth");
    EXPECT_FALSE(s.FindInt("Defaults", "GraphTreeWidth"));
    // RemoveSection drops what is left in the section, here DefFilePath.
    s.RemoveSection("Defaults");
    EXPECT_TRUE(s.Names("Defaults").empty());
}

TEST(EventLog, TraceWritesInformationThenAuditSuccess100) {
    CaptureEventLog log;
    log.Trace("Orvane has started Successfully");
    log.Write("Export file created VolCompFile Line 100", kEventInformation, 120);
    auto e = log.Entries();
    // Trace writes two entries for its one text and Write adds one, which makes three.
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0], (CaptureEventLog::Entry{"Orvane has started Successfully", 4, 0}));
    // The second entry from Trace carries the same text but a different type and event id 100.
    EXPECT_EQ(e[1], (CaptureEventLog::Entry{"Orvane has started Successfully", 8, 100}));
    EXPECT_EQ(e[2].eventId, 120u);
}

TEST(Clock, FakeClockAdvancesOnSleepAndRecordsIt) {
    FakeClock c;
    auto t0 = c.Now();
    c.SleepMs(700);
    c.SleepMs(300);
    // TickMs is the sum of the sleeps, 700 + 300 = 1000, and Now moves forward by the same amount
    // without any real waiting.
    EXPECT_EQ(c.TickMs(), 1000u);
    EXPECT_EQ(c.Now() - t0, std::chrono::milliseconds(1000));
    // Sleeps keeps each request in the order made, not only the total.
    EXPECT_EQ(c.Sleeps(), (std::vector<unsigned>{700, 300}));
}

TEST(ManualResetEvent, StaysSetUntilReset) {
    ManualResetEvent e;
    // Nothing has set the event yet, so a 10 ms wait times out and returns false.
    EXPECT_FALSE(e.Wait(10));
    std::thread t([&] { e.Set(); });
    // The Set on the other thread releases this wait, and 5000 ms is only an upper bound.
    EXPECT_TRUE(e.Wait(5000));
    t.join();
    // Releasing a wait does not clear the event, so a zero timeout still returns true at once.
    EXPECT_TRUE(e.Wait(0));
    e.Reset();
    EXPECT_FALSE(e.IsSet());
}

TEST(StringTable, TextsByNumberAndUnknownIsEmpty) {
    // Number 61500 is in the table, while 1 and 4242424 are not and both give an empty text.
    EXPECT_EQ(LoadString(61500), "Defaults");
    EXPECT_EQ(LoadString(1), "");
    CStringRC s(61500);
    EXPECT_EQ(s.m_str, "Defaults");
    EXPECT_EQ(CStringRC(4242424).m_str, "");
}

TEST(MessageSink, RecordingSinkKeepsCopiesAndOrder) {
    RecordingMessageSink sink;
    // The handler's return value becomes the result of Send: 5 for kRun1dStart and 0 for anything
    // else.
    sink.SetHandler([](const Message& m) { return m.id == msg::kRun1dStart ? 5 : 0; });
    std::string text = "X1";
    sink.Post(msg::kJogKeyPrint, 0, 0, text);
    // Changing the caller's string after Post must not change the record, which still holds "X1".
    text = "changed";
    EXPECT_EQ(sink.Send(msg::kRun1dStart), 5);
    auto r = sink.Records();
    ASSERT_EQ(r.size(), 2u);
    // Records come back in call order, so r[0] is the Post and r[1] is the Send.
    EXPECT_TRUE(r[0].posted);
    EXPECT_EQ(std::any_cast<std::string>(r[0].message.data), "X1");
    EXPECT_EQ(sink.Count(msg::kRun1dStart), 1u);
}

TEST(AppContext, ScopedContextInstallsAndRestores) {
    FakeClock fake;
    // The default context must already have a clock, or the restore check at the end would prove
    // nothing.
    Clock* before = Context().clock;
    ASSERT_NE(before, nullptr);
    {
        AppContext c;
        c.clock = &fake;
        // The scope installs c until the end of this block and puts back the previous context when
        // it ends.
        ScopedContext scope(c);
        EXPECT_EQ(Context().clock, &fake);
        EXPECT_NE(Context().prompt, nullptr); // unset members keep the defaults
    }
    EXPECT_EQ(Context().clock, before);
}

TEST(DeviceReading, WholeNumbersOnlyFromFiniteValuesInTheirRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        bool ok;
        int whole;
    };
    // For example, 45.7 truncates to 45 rather than rounding to 46, and 100.0 on the upper bound
    // is accepted. 100.5 and -0.5 lie outside 0..100, and NaN and infinities are refused.
    const Case cases[] = {
        {45.7, true, 45},  {0.0, true, 0},     {100.0, true, 100}, {100.5, false, -7}, {-0.5, false, -7},
        {1e10, false, -7}, {-1e10, false, -7}, {nan, false, -7},   {inf, false, -7},   {-inf, false, -7},
    };
    for (const Case& c : cases) {
        // -7 is outside the range, so a failing conversion that leaves the output untouched shows
        // up in the check.
        int whole = -7;
        EXPECT_EQ(fw::ToWholeInRange(c.value, 0, 100, whole), c.ok) << c.value;
        EXPECT_EQ(whole, c.whole) << c.value;
    }
    // AllFinite is false as soon as any element is NaN or infinite.
    EXPECT_TRUE(fw::AllFinite({1.0, -2.5, 0.0}));
    EXPECT_FALSE(fw::AllFinite({1.0, nan}));
    EXPECT_FALSE(fw::AllFinite({-inf, 1.0}));
}

// An owner that lets go of all its blocks (a document emptied before it reads the next file) gets
// the same memory again; one it gave back before then goes to the next block of its size. Blocks
// never overlap, and memory of any size can be had.
TEST(BlockArena, MemoryComesBackOnceEveryBlockIsBackAndReturnedBlocksServeTheirSize) {
    BlockArena arena;
    auto fill = [](void* block, size_t bytes, char c) { std::memset(block, c, bytes); };
    std::vector<std::pair<void*, size_t>> first;
    // The size 304000 appears twice so that two distinct blocks of one size are live at once. The
    // 40 MiB request is far larger than the others.
    for (size_t bytes : {size_t(304000), size_t(1), size_t(60800), size_t(304000), size_t(40) << 20}) {
        void* block = arena.Allocate(bytes);
        ASSERT_TRUE(block);
        // Every block, even the one-byte one, starts on a 64-byte boundary.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
        // Each block is filled with its own letter ('a', 'b', ...), so any overlap would overwrite
        // a neighbour's last byte.
        fill(block, bytes, char('a' + first.size()));
        first.emplace_back(block, bytes);
    }
    for (size_t i = 0; i < first.size(); ++i) // each block kept what was written into it
        EXPECT_EQ(static_cast<char*>(first[i].first)[first[i].second - 1], char('a' + i)) << i;
    const size_t reserved = arena.Reserved();
    // The arena holds at least the sum of the large blocks: 40 MiB + 2 × 304000 + 60800.
    EXPECT_GE(reserved, (size_t(40) << 20) + 304000 * 2 + 60800);

    // Given back early, a block serves the next of its size.
    arena.Free(first[2].first, first[2].second);
    // The freed 60800-byte block is reused for the next request of that size, so the live count
    // stays at five.
    EXPECT_EQ(arena.Allocate(60800), first[2].first);
    EXPECT_EQ(arena.Blocks(), first.size());

    for (auto [block, bytes] : first)
        arena.Free(block, bytes);
    // Blocks counts live blocks, so it is zero once every block is back.
    EXPECT_EQ(arena.Blocks(), 0u);
    // The same sizes again lie where they lay, in memory the arena already holds.
    for (auto [block, bytes] : first)
        EXPECT_EQ(arena.Allocate(bytes), block) << bytes;
    // Reserved is unchanged, because the second round reused memory and the arena did not grow.
    EXPECT_EQ(arena.Reserved(), reserved);
}

// Each task runs once and has ended when RunAll returns, with or without threads, also for two
// callers at once; a task's exception reaches the caller after the other tasks have run.
TEST(TaskPool, RunsEveryTaskOnceBeforeReturningAndPassesTheFirstExceptionOn) {
    // With 0 threads the pool runs the tasks without workers, which covers the threadless case.
    for (unsigned threads : {0u, 1u, 3u}) {
        TaskPool pool(threads);
        auto batch = [&pool](std::vector<int>& runs) {
            std::vector<std::function<void()>> tasks;
            for (size_t i = 0; i < runs.size(); ++i)
                tasks.push_back([&runs, i] { ++runs[i]; });
            pool.RunAll(tasks);
        };
        std::vector<int> a(200, 0);
        std::vector<int> b(200, 0);
        // A second caller runs its own batch on the same pool at the same time, each batch filling
        // its own vector.
        std::thread other([&] { batch(b); });
        batch(a);
        other.join();
        // Every entry is exactly 1, so no task was skipped or run twice.
        EXPECT_EQ(a, std::vector<int>(200, 1)) << threads << " threads";
        EXPECT_EQ(b, std::vector<int>(200, 1)) << threads << " threads";

        std::atomic<int> ran{0};
        std::vector<std::function<void()>> failing;
        for (int i = 0; i < 20; ++i)
            failing.push_back([&ran, i] {
                ++ran;
                // Tasks 3, 10 and 17 throw, but only one exception can reach the caller.
                if (i % 7 == 3)
                    throw std::runtime_error("task " + std::to_string(i));
            });
        try {
            pool.RunAll(failing);
            ADD_FAILURE() << "no exception, " << threads << " threads";
        } catch (const std::runtime_error& e) {
            // Only the prefix is checked, since which throwing task's message arrives is not
            // fixed.
            EXPECT_EQ(std::string(e.what()).rfind("task ", 0), 0u) << e.what();
        }
        // All 20 tasks ran, even though three of them threw.
        EXPECT_EQ(ran.load(), 20) << threads << " threads";
    }
}
