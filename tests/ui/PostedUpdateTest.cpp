// Posted updates from a worker that never stops posting: whatever it posted before it waits on the
// UI thread is on the control by then, however its posts fall against the UI thread's deliveries.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ui/PostedUpdate.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/UiThread.h"

namespace {

TEST(PostedUpdateTest, AValuePostedWhileTheUiThreadAppliesTheLastOneIsStillShownByTheNextBlockingCall)
{
    std::atomic<int> latest{0};
    int shown = 0;  // UI thread only
    ui::PostedUpdate update([&] { shown = latest.load(); });

    std::atomic<bool> done{false};
    int checks = 0;
    int stale = 0;
    std::thread worker([&] {
        int value = 0;
        // Each round posts for longer than the delivery interval, so the UI thread's timed
        // deliveries land in the middle of the posts, then waits on the UI thread once.
        for (int round = 0; round < 40; ++round) {
            const auto end = std::chrono::steady_clock::now() + 2 * ui::PostedUpdate::kMinInterval;
            while (std::chrono::steady_clock::now() < end) {
                latest.store(++value);
                update.Post();
            }
            ++checks;
            if (ui::Sync([&] { return shown; }) != value) ++stale;
        }
        done = true;
    });
    const bool finished = ui::test::WaitFor([&] { return done.load(); }, 60'000);
    worker.join();

    ASSERT_TRUE(finished);
    EXPECT_EQ(checks, 40);
    EXPECT_EQ(stale, 0) << "blocking calls that found an older value on the control";
}

}  // namespace
