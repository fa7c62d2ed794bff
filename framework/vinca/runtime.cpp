/*
 * Runs tasks on three kinds of thread that share one mutex and one stopping flag: a fixed pool
 * draining one queue, a growing set of blocking threads draining another, and one thread per
 * dedicated task. Once shutdown sets the flag, new tasks are dropped, queued ones still run, and
 * every thread is joined.
 */
#include "vinca/runtime.hpp"

namespace vinca {
namespace {

constexpr size_t max_blocking_threads = 32;

} // namespace

Runtime::Runtime(unsigned worker_count)
{
    for (unsigned i = 0; i < worker_count; ++i)
        m_workers.emplace_back([this] { work(); });
}

Runtime::~Runtime()
{
    shutdown();
}

void Runtime::spawn(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_queue.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void Runtime::spawn_blocking(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        // Example: with 2 idle threads and this the third task in the queue, 3 > 2, so one thread
        // is added unless 32 already exist.
        m_blocking_queue.push_back(std::move(task));
        // Idle threads take queued tasks first; a new thread is only for what they cannot.
        if (m_blocking_queue.size() > m_blocking_idle && m_blocking.size() < max_blocking_threads)
            m_blocking.emplace_back([this] { work_blocking(); });
    }
    m_blocking_wake.notify_one();
}

void Runtime::spawn_dedicated(std::function<void()> task)
{
    std::lock_guard lock(m_mutex);
    if (!m_stopping)
        m_dedicated.emplace_back(std::move(task));
}

void Runtime::shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_blocking_wake.notify_all();
    for (auto* threads : {&m_workers, &m_blocking, &m_dedicated}) {
        for (std::thread& thread : *threads) {
            if (thread.joinable())
                thread.join();
        }
    }
}

void Runtime::work()
{
    while (true) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // Woken with the flag set, a worker still takes queued tasks; only an empty queue ends
            // it, so shutdown drains the backlog.
            if (m_queue.empty())
                return;
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        task();
    }
}

void Runtime::work_blocking()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        // The idle count changes only under the mutex, which spawn_blocking holds when it compares
        // it with the queue length.
        ++m_blocking_idle;
        m_blocking_wake.wait(lock, [this] { return m_stopping || !m_blocking_queue.empty(); });
        --m_blocking_idle;
        if (m_blocking_queue.empty())
            return;
        std::function<void()> task = std::move(m_blocking_queue.front());
        m_blocking_queue.pop_front();
        // The mutex is released while the task runs so that a blocked task never stalls spawning
        // or the other threads.
        lock.unlock();
        task();
        lock.lock();
    }
}

} // namespace vinca
