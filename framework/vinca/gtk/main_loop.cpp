/*
 * Runs work on the GTK main loop through a one-shot idle source, and skips it if the alive flag
 * has been cleared by then.
 */
#include "vinca/gtk/main_loop.hpp"

#include <glib.h>

namespace vinca::gtk {

void post_to_main_loop(const AliveFlag& alive, std::function<void()> work)
{
    struct Task {
        std::function<void()> work;
        AliveFlag alive;
    };
    // The Task holds the work and its own copy of the flag; GLib deletes it through the destroy
    // notify once the source is removed.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto* task = static_cast<Task*>(data);
            if (task->alive->load())
                task->work();
            return G_SOURCE_REMOVE;
        },
        new Task{std::move(work), alive}, [](gpointer data) { delete static_cast<Task*>(data); });
}

bool on_main_loop_thread()
{
    return g_main_context_is_owner(g_main_context_default());
}

} // namespace vinca::gtk
