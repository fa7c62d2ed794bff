#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vinca {

// The framework's asynchronous runtime: a small pool of worker threads for
// short background tasks, threads for blocking work, and dedicated threads for
// long-lived tasks such as socket listeners. Tasks never touch GTK or WebKit objects; window work goes
// back to the main thread through the application's queue.
class Runtime {
public:
    explicit Runtime(unsigned worker_count = 2);
    ~Runtime();

    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Queues a short task on the pool.
    void spawn(std::function<void()> task);

    // Queues a task that blocks, waiting on a child process or a remote
    // answer, on threads of its own, so that it never holds up the short
    // tasks. Threads are added while every one of them is busy, up to a limit.
    void spawn_blocking(std::function<void()> task);

    // Runs a long-lived task on a thread of its own. The task must return once
    // whatever it waits on is closed, which its owner does before shutdown.
    void spawn_dedicated(std::function<void()> task);

    // Finishes the queued tasks and joins every thread. Idempotent.
    void shutdown();

private:
    void work();
    void work_blocking();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
    std::condition_variable m_blocking_wake;
    std::deque<std::function<void()>> m_blocking_queue;
    size_t m_blocking_idle = 0;
    std::vector<std::thread> m_blocking;
    std::vector<std::thread> m_dedicated;
};

} // namespace vinca
