/*
 * Tests CRunStatus, a table of eight runs by six data types. Each run holds its required steps,
 * and each cell holds a completed count and an error-map usage flag. The tests cover: a usage flag
 * that sticks only when the run requires at least five steps; SetRequiredSteps marking every type
 * when the app context reports a connected 6D laser; status derived from required and completed
 * counts; mask-based completion; DeleteRun shifting; the archive layout; reads that size the table
 * from the file; and archive errors on damaged records.
 */
#include "document/RunStatus.h"
#include "document/DocumentClasses.h"
#include "framework/core/AppContext.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"
#include "tests/document/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using archive_bytes::Builder;
using archive_bytes::ReadFailure;

namespace {

// Completed count of (run, type) as the record reports it.
uint32_t Completed(const CRunStatus& s, int run, int type) {
    // Finds the largest n for which IsDataComplete holds by probing 1, 2, 3 and so on, stopping at
    // 1000. A completed count of 4 makes the probes for 1 to 4 pass and 5 fail, giving 4.
    uint32_t n = 0;
    while (n < 1000 && s.IsDataComplete(run, type, n + 1))
        ++n;
    return n;
}

} // namespace

TEST(RunStatus, UsedInErrorMapNeedsFiveRequiredSteps) {
    const struct {
        uint32_t required;
        int32_t asked;
        int32_t stored;
    } cases[] = {{0, 1, 0}, {4, 1, 0}, {5, 1, 1}, {12, 1, 1}, {12, 0, 0}};
    for (const auto& c : cases) {
        CRunStatus s;
        s.SetRequiredSteps(2, c.required);
        s.SetUsageInEM(2, DT_PITCH, c.asked);
        EXPECT_EQ(s.IsUsedInEM(2, DT_PITCH), c.stored) << c.required;
        // Only pitch is touched, so the run-level answer follows that single flag.
        EXPECT_EQ(s.IsRunUsedInEM(2), c.stored != 0) << c.required;
    }
}

TEST(RunStatus, SetRequiredStepsMarksAllTypesWhenA6dLaserIsConnected) {
    const struct {
        const char* what;
        std::function<bool()> query;
        uint32_t required;
        int32_t used;
    } cases[] = {
        {"no query installed", nullptr, 10, 0},
        {"laser not connected", [] { return false; }, 10, 0},
        {"laser connected", [] { return true; }, 10, 1},
        {"laser connected, four steps", [] { return true; }, 4, 0},
    };
    for (const auto& c : cases) {
        fw::AppContext context;
        // A null query counts the same as a disconnected laser.
        context.is6dLaserConnected = c.query;
        fw::ScopedContext scope(context);
        CRunStatus s;
        s.SetRequiredSteps(1, c.required);
        // With the laser connected and 10 required steps, every type of run 1 becomes used. With 4
        // steps the five-step rule leaves all of them at 0.
        for (int t = 0; t < kNoOfDataTypes; ++t)
            EXPECT_EQ(s.IsUsedInEM(1, t), c.used) << c.what << " type " << t;
        EXPECT_FALSE(s.IsRunUsedInEM(0)) << c.what;
    }
}

TEST(RunStatus, StatusFollowsRequiredAndCompletedSteps) {
    CRunStatus s;
    s.SetRequiredSteps(0, 10);
    s.SetCompletedSteps(0, 4, DT_LINEAR);
    s.SetCompletedSteps(0, 10, DT_ROLL);
    s.SetCompletedSteps(0, 11, DT_YAW);
    s.SetCompletedSteps(1, 3, DT_LINEAR); // run 1 requires nothing
    const struct {
        int run, type;
        enRunStatus status;
    } cases[] = {
        {0, DT_LINEAR, RUN_INCOMPLETE}, {0, DT_ROLL, RUN_COMPLETE},       {0, DT_YAW, RUN_COMPLETE},
        {0, DT_PITCH, RUN_NO_DATA},     {1, DT_LINEAR, RUN_NOT_REQUIRED}, {0, 6, RUN_NO_DATA},
        {0, -1, RUN_NO_DATA},           {8, DT_LINEAR, RUN_NO_DATA},      {-1, DT_LINEAR, RUN_NO_DATA},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.GetStatus(c.run, c.type), c.status) << c.run << "/" << c.type;
    // Returns the bit mask of complete types for a run. Out-of-range run 8 gives 0.
    EXPECT_EQ(s.GetDataTypeComplete(0), DTB_ROLL | DTB_YAW);
    EXPECT_EQ(s.GetDataTypeComplete(8), 0u);
    EXPECT_TRUE(s.IsDataComplete(0, DT_LINEAR, 4));
    EXPECT_FALSE(s.IsDataComplete(0, DT_LINEAR, 5));
    EXPECT_FALSE(s.IsDataComplete(0, 6, 0));
    EXPECT_EQ(s.IsUsedInEM(9, 0), 0);
}

TEST(RunStatus, CompletedStepsByMaskCountLevelRollAsRoll) {
    const struct {
        unsigned mask;
        std::vector<int> types;
    } cases[] = {
        {DTB_LINEAR, {DT_LINEAR}},
        {DTB_ROLL, {DT_ROLL}},
        {DTB_ROLL_LEVEL, {DT_ROLL}},
        {103, {DT_LINEAR, DT_HOR_STRAIGHTNESS, DT_VER_STRAIGHTNESS, DT_PITCH, DT_YAW}},
        {DTB_ALL, {0, 1, 2, 3, 4, 5}},
        {0, {}},
    };
    for (const auto& c : cases) {
        CRunStatus s;
        // Six required steps make a completed count of 6 complete.
        s.SetRequiredSteps(3, 6);
        s.SetCompletedSteps(3, 6u, c.mask);
        for (int t = 0; t < kNoOfDataTypes; ++t) {
            const bool selected = std::find(c.types.begin(), c.types.end(), t) != c.types.end();
            EXPECT_EQ(Completed(s, 3, t), selected ? 6u : 0u) << "mask " << c.mask << " type " << t;
        }
    }
}

TEST(RunStatus, DeleteRunMovesCountsAndFlagsButNotRequiredSteps) {
    CRunStatus s;
    for (int r = 0; r < kMaxNoOfRuns; ++r) {
        s.SetRequiredSteps(r, 10 + r);
        s.SetCompletedSteps(r, 100 + r, DT_LINEAR);
        s.SetUsageInEM(r, DT_LINEAR, r % 2);
    }
    // Counts and flags of runs 3 to 7 move down one place, and run 7 is left with 0. Run 2 now
    // holds 103 completed against its own 12 required, so it is complete.
    s.DeleteRun(2);
    const uint32_t expectedCount[kMaxNoOfRuns] = {100, 101, 103, 104, 105, 106, 107, 0};
    for (int r = 0; r < kMaxNoOfRuns; ++r) {
        EXPECT_EQ(Completed(s, r, DT_LINEAR), expectedCount[r]) << r;
        // Flags were r % 2. Runs 0 and 1 keep them, runs 2 to 6 take the next run's flag, (r + 1)
        // % 2, and run 7 is cleared.
        EXPECT_EQ(s.IsUsedInEM(r, DT_LINEAR), r < 2 ? r % 2 : r < 7 ? (r + 1) % 2 : 0) << r;
        // The required steps stay with the run number: run 7 now has nothing of its 17 required.
        EXPECT_EQ(s.GetStatus(r, DT_LINEAR), r < 7 ? RUN_COMPLETE : RUN_NO_DATA) << r;
    }
    // 16 of run 7's 17 required steps is incomplete.
    s.SetCompletedSteps(7, 16, DT_LINEAR);
    EXPECT_EQ(s.GetStatus(7, DT_LINEAR), RUN_INCOMPLETE);

    // Reset clears required steps too, so run 0 falls back to not required.
    s.Reset();
    EXPECT_EQ(s.GetStatus(0, DT_LINEAR), RUN_NOT_REQUIRED);
}

TEST(RunStatus, WritingClearsAUsedFlagWithoutSteps) {
    CRunStatus s;
    s.SetRequiredSteps(0, 8);
    // Required 8 passes the five-step rule, so the flag is stored even though nothing is
    // completed.
    s.SetUsageInEM(0, DT_LINEAR, 1); // no linear steps completed
    s.SetUsageInEM(0, DT_YAW, 1);
    s.SetCompletedSteps(0, 8, DT_YAW);
    s.SetRequiredSteps(7, 5);
    s.SetCompletedSteps(7, 2, DT_ROLL);

    fw::ArchiveWriter ar;
    ar.WriteObject(&s);
    Builder expected;
    // Layout after the class tag with schema 1: the run count, the type count, then for each run
    // its required steps followed by a signed used flag and an unsigned completed count per type.
    // Only run 0 yaw (1, 8) and run 7 roll (0, 2) are non-zero.
    expected.NewClass("CRunStatus", 1).U32(8).U32(6);
    for (int r = 0; r < kMaxNoOfRuns; ++r) {
        expected.U32(r == 0 ? 8 : r == 7 ? 5 : 0);
        for (int t = 0; t < kNoOfDataTypes; ++t) {
            const bool yaw0 = r == 0 && t == DT_YAW;
            const bool roll7 = r == 7 && t == DT_ROLL;
            expected.I32(yaw0 ? 1 : 0).U32(yaw0 ? 8 : roll7 ? 2 : 0);
        }
    }
    EXPECT_EQ(ar.Bytes(), expected.bytes());
    // Writing changes the object itself, not just its bytes.
    EXPECT_EQ(s.IsUsedInEM(0, DT_LINEAR), 0); // cleared in the written record too
    EXPECT_EQ(s.IsUsedInEM(0, DT_YAW), 1);

    fw::ArchiveReader in(ar.Bytes(), DocumentClasses());
    auto back = in.ReadObjectAs<CRunStatus>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->IsUsedInEM(0, DT_YAW), 1);
    EXPECT_EQ(back->GetStatus(0, DT_YAW), RUN_COMPLETE);
    EXPECT_EQ(back->GetStatus(7, DT_ROLL), RUN_INCOMPLETE);
    // Run 3 requires nothing, so it reads back as not required.
    EXPECT_EQ(back->GetStatus(3, DT_ROLL), RUN_NOT_REQUIRED);
}

TEST(RunStatus, ReadTakesTheTableSizeFromTheFile) {
    // Nine runs of seven types: the ninth run and the seventh type are read and dropped.
    Builder big;
    // The header says 9 runs of 7 types. Each run requires 20 + r and has every cell marked used
    // with 30 + r completed.
    big.U32(9).U32(7);
    for (uint32_t r = 0; r < 9; ++r) {
        big.U32(20 + r);
        for (uint32_t t = 0; t < 7; ++t)
            big.I32(1).U32(30 + r);
    }
    // The trailing marker shows that Read consumed exactly the record, including the dropped run
    // and type.
    big.U32(0xABCD); // what follows the record stays unread
    fw::ArchiveReader in(big.bytes(), DocumentClasses());
    CRunStatus s;
    // Called directly, so the bytes carry no class tag and the schema is passed in.
    s.Read(in, 1);
    EXPECT_EQ(in.ReadUInt32(), 0xABCDu);
    for (int r = 0; r < kMaxNoOfRuns; ++r) {
        EXPECT_EQ(Completed(s, r, DT_YAW), 30u + r);
        EXPECT_EQ(s.IsUsedInEM(r, DT_YAW), 1);
        EXPECT_EQ(s.GetStatus(r, DT_YAW), RUN_COMPLETE);
    }

    // Two runs of three types: the rest keeps what it had.
    Builder small;
    small.U32(2).U32(3);
    for (int r = 0; r < 2; ++r) {
        small.U32(9);
        for (int t = 0; t < 3; ++t)
            small.I32(0).U32(4);
    }
    fw::ArchiveReader in2(small.bytes(), DocumentClasses());
    // Only runs 0 and 1, types 0 to 2, are overwritten, with required 9, flag 0 and count 4. Roll
    // lies outside those three types, so it keeps its earlier flag and count. Run 2 keeps 32.
    s.Read(in2, fw::kUntaggedSchema);
    EXPECT_TRUE(in2.AtEnd());
    EXPECT_EQ(s.GetStatus(0, DT_LINEAR), RUN_INCOMPLETE);
    EXPECT_EQ(s.IsUsedInEM(0, DT_LINEAR), 0);
    EXPECT_EQ(s.IsUsedInEM(0, DT_ROLL), 1);
    EXPECT_EQ(Completed(s, 1, DT_ROLL), 31u);
    EXPECT_EQ(Completed(s, 2, DT_LINEAR), 32u);
}

TEST(RunStatus, DamagedRecordsRaiseArchiveErrors) {
    const struct {
        const char* what;
        Builder bytes;
        // Only schema 1 is accepted. Huge run or type counts fail with end of file, as does a
        // table cut off after one value.
        int cause;
    } cases[] = {
        {"schema 2", Builder().NewClass("CRunStatus", 2).U32(0).U32(0), fw::ArchiveException::BadSchema},
        {"schema 0", Builder().NewClass("CRunStatus", 0).U32(0).U32(0), fw::ArchiveException::BadSchema},
        {"more runs than bytes", Builder().NewClass("CRunStatus", 1).U32(0xFFFFFFFF).U32(6),
         fw::ArchiveException::EndOfFile},
        {"more types than bytes", Builder().NewClass("CRunStatus", 1).U32(1).U32(0x40000000).U32(0),
         fw::ArchiveException::EndOfFile},
        {"truncated", Builder().NewClass("CRunStatus", 1).U32(8).U32(6).U32(1),
         fw::ArchiveException::EndOfFile},
    };
    for (const auto& c : cases) {
        // ReadFailure runs the lambda and yields the cause of the archive error it raises.
        EXPECT_EQ(ReadFailure([&] {
                      fw::ArchiveReader in(c.bytes.bytes(), DocumentClasses());
                      in.ReadObject();
                  }),
                  c.cause)
            << c.what;
    }
}
