/*
 * Checks that acquiring the export's hand-over lock refuses a symbolic link or a FIFO at the lock
 * path, creates nothing where a link points, and succeeds once the path is free.
 */
#include "exporter/HandOverLock.h"

#include "framework/core/Paths.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(HandOverLock, ALinkPlantedAsTheLockFileIsNotFollowed) {
    const std::string lock = CHandOverLock::LockPath();
    ASSERT_FALSE(lock.empty());
    const std::string target = testing_support::MakeTempFolder("elsewhere") + "/created-through-the-link";
    unlink(lock.c_str());
    ASSERT_EQ(symlink(target.c_str(), lock.c_str()), 0);
    {
        CHandOverLock held;
        EXPECT_FALSE(held.TryAcquire());
        EXPECT_FALSE(held.IsHeld());
    }
    struct stat st;
    // lstat fails, so no file appeared at the link's target.
    EXPECT_NE(lstat(target.c_str(), &st), 0);
    unlink(lock.c_str());

    // Nor does anything but a plain file serve as the lock.
    ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
    EXPECT_FALSE(CHandOverLock().TryAcquire());
    unlink(lock.c_str());
    EXPECT_TRUE(CHandOverLock().TryAcquire());
}
