/*
 * Runs a command to completion with GSubprocess, with its output and error silenced, and reports
 * how it ended. A stop request is bridged to a GCancellable by a std::stop_callback, which ends
 * the wait.
 */
#include "vinca/process.hpp"

#include <gio/gio.h>

#include "vinca/gtk/file_mode_mask.hpp"
#include "vinca/gtk/gobject_ptr.hpp"

namespace vinca {

using gtk::GErrorPtr;
using gtk::GObjectPtr;
using gtk::restore_user_file_mask;

Result<ProcessExit> run_process(const std::vector<std::string>& command, std::stop_token stop)
{
    if (command.empty())
        return Error{"no program to run"};
    // The argv entries point into command's strings, and the list ends with the null entry that
    // spawnv needs.
    std::vector<const char*> argv;
    for (const std::string& part : command)
        argv.push_back(part.c_str());
    argv.push_back(nullptr);

    GObjectPtr<GCancellable> cancellable(g_cancellable_new());
    // If a stop was already requested, the callback runs inside this constructor, so the check
    // below returns before anything is spawned.
    std::stop_callback on_stop(stop, [&cancellable] { g_cancellable_cancel(cancellable.get()); });
    if (g_cancellable_is_cancelled(cancellable.get()))
        return Error{"stopped before " + command[0] + " was started"};

    // Standard input is the null device unless asked otherwise; descriptors
    // other than the three standard ones are not inherited.
    GError* raw_error = nullptr;
    GObjectPtr<GSubprocessLauncher> launcher(g_subprocess_launcher_new(
        GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_SILENCE | G_SUBPROCESS_FLAGS_STDERR_SILENCE)));
    // The child setup runs in the child before exec, and restores the user's file mask there.
    g_subprocess_launcher_set_child_setup(
        launcher.get(), [](gpointer) { restore_user_file_mask(); }, nullptr, nullptr);
    GObjectPtr<GSubprocess> child(g_subprocess_launcher_spawnv(launcher.get(), argv.data(), &raw_error));
    if (!child)
        return Error{GErrorPtr(raw_error)->message};
    // Cancelling ends only the wait, which is then reported as an error; it does not end the
    // child.
    if (!g_subprocess_wait(child.get(), cancellable.get(), &raw_error))
        return Error{GErrorPtr(raw_error)->message};

    ProcessExit exit;
    exit.wait_status = g_subprocess_get_status(child.get());
    // Example: exit code 3 gives success false and "exit status 3", and a child ended by SIGTERM
    // gives "signal 15".
    if (g_subprocess_get_if_exited(child.get())) {
        int code = g_subprocess_get_exit_status(child.get());
        exit.success = code == 0;
        exit.description = "exit status " + std::to_string(code);
    } else {
        exit.description = "signal " + std::to_string(g_subprocess_get_term_sig(child.get()));
    }
    return exit;
}

} // namespace vinca
