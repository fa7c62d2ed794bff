#pragma once

#include <glib.h>

#include <functional>
#include <vector>

namespace vinca::gtk {

// While it lives, the system's requests to end the program (SIGTERM at
// logout or from kill, SIGINT from Ctrl+C, SIGHUP from a closed terminal)
// call on_request on the main loop instead of killing the process, so the
// program can end as it does when its window closes. GLib turns each signal
// into a main-loop event: nothing runs inside a signal handler.
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void()> on_request);
    ~TerminationSignals();

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    std::function<void()> m_on_request;
    std::vector<guint> m_sources;
};

} // namespace vinca::gtk
