#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "vinca/runtime.hpp"

namespace {

// Blocking tasks that wait for one another can only all finish when each has
// a thread of its own, well beyond the two workers of the pool.
TEST(Runtime, RunsBlockingTasksSideBySide)
{
    constexpr int task_count = 6;
    std::mutex mutex;
    std::condition_variable all_started;
    int started = 0;
    std::atomic<int> met = 0;
    {
        vinca::Runtime runtime;
        for (int i = 0; i < task_count; ++i) {
            runtime.spawn_blocking([&] {
                std::unique_lock lock(mutex);
                ++started;
                all_started.notify_all();
                if (all_started.wait_for(lock, std::chrono::seconds(5), [&] { return started == task_count; }))
                    ++met;
            });
        }
        runtime.shutdown();
        runtime.spawn_blocking([&] { ++met; }); // too late: dropped
    }
    EXPECT_EQ(met, task_count);
}

} // namespace
