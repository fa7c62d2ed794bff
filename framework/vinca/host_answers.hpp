#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vinca/event.hpp"

namespace vinca {

// The framework's answers to what a web view asks of its host. The backend
// carries them out when the engine asks; nothing here is shown to the user.
// (The answer to a navigation asks the plug-ins and is the App's.)

enum class ScriptDialogKind { Alert, Confirm, Prompt, BeforeUnload };

// JavaScript dialogs are never shown: alert returns at once, confirm gives
// false, prompt gives null, and leaving a page is never held up.
struct ScriptDialogAnswer {
    bool confirmed = false;
    std::optional<std::string> text; // the prompt's value; none is null
};
ScriptDialogAnswer answer_script_dialog(ScriptDialogKind kind);

// A request for a new window (window.open reaching the engine, a link or form
// aimed at a new window): no window and no web view are created.
enum class NewWindowAnswer { Decline };
NewWindowAnswer answer_new_window();

// A download, whether asked for by a link's "download" attribute or started
// for a response: web views have no download handler, so nothing is saved.
enum class DownloadAnswer { Cancel };
DownloadAnswer answer_download();

// A response is shown by the engine even when it cannot display its type; it
// never turns into a download.
enum class ResponseAnswer { Show };
ResponseAnswer answer_response();

enum class PermissionKind { MediaCapture, ScreenCapture, Other };
enum class PermissionAnswer { Grant, Deny };

// Camera and microphone are granted without a prompt of the host's own; the
// system's own consent still applies. Everything else keeps the engine's
// refusal.
PermissionAnswer answer_permission(PermissionKind kind);

enum class PermissionState { Granted, Denied, Prompt };

// What navigator.permissions.query() reports, consistent with the answers
// above: granted for "camera" and "microphone", otherwise left to a prompt.
PermissionState answer_permission_query(std::string_view name);

// The engine's content process ended: the page is loaded again, so it gets a
// fresh document with every initialization script.
enum class ProcessLossAnswer { Reload };
ProcessLossAnswer answer_process_loss();

// Files dragged onto a web view are taken by the host and never reach the
// page; each step becomes a framework event.
struct FileDrag {
    enum class Phase { Enter, Over, Drop, Leave };
    Phase phase = Phase::Enter;
    std::vector<std::string> paths; // for Enter and Drop
    double x = 0; // logical position in the web view, for Enter, Over and Drop
    double y = 0;
};

// "vinca://drag-enter", "vinca://drag-over", "vinca://drag-drop" or
// "vinca://drag-leave", with the paths and the position where they apply.
Event file_drag_event(const FileDrag& drag, std::string window_label);

} // namespace vinca
