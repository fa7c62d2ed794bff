#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vinca {

// The framework's asynchronous runtime: a small pool of worker threads for
// short background tasks, plus dedicated threads for long-lived ones such as
// socket listeners. Tasks never touch GTK or WebKit objects; window work goes
// back to the main thread through the application's queue.
class Runtime {
public:
    explicit Runtime(unsigned worker_count = 2);
    ~Runtime();

    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Queues a short task on the pool.
    void spawn(std::function<void()> task);

    // Runs a long-lived task on a thread of its own. The task must return once
    // whatever it waits on is closed, which its owner does before shutdown.
    void spawn_dedicated(std::function<void()> task);

    // Finishes the queued tasks and joins every thread. Idempotent.
    void shutdown();

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
    std::vector<std::thread> m_dedicated;
};

} // namespace vinca
