#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace vinca::gtk {

// Set to false when the backend goes away; work queued before that is dropped.
using AliveFlag = std::shared_ptr<std::atomic<bool>>;

// Queues work for the GTK main loop; safe from any thread.
void post_to_main_loop(const AliveFlag& alive, std::function<void()> work);

// Whether the calling thread is the one running the GTK main loop.
bool on_main_loop_thread();

} // namespace vinca::gtk
