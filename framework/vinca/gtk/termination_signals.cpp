#include "vinca/gtk/termination_signals.hpp"

#include <glib-unix.h>

#include <csignal>

namespace vinca::gtk {

TerminationSignals::TerminationSignals(std::function<void()> on_request)
    : m_on_request(std::move(on_request))
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        m_sources.push_back(g_unix_signal_add(
            signal,
            [](gpointer self) -> gboolean {
                static_cast<TerminationSignals*>(self)->m_on_request();
                return G_SOURCE_CONTINUE;
            },
            this));
    }
}

TerminationSignals::~TerminationSignals()
{
    // With its last source gone, GLib gives each signal its default action back.
    for (guint source : m_sources)
        g_source_remove(source);
}

} // namespace vinca::gtk
