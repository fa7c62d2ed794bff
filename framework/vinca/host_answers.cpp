/*
 * Gives the host's fixed answers to a web view's requests as plain values, chosen only by the kind
 * or name passed in, and turns each phase of a file drag into a framework event that carries the
 * window's label.
 */
#include "vinca/host_answers.hpp"

namespace vinca {

ScriptDialogAnswer answer_script_dialog(ScriptDialogKind kind)
{
    switch (kind) {
    case ScriptDialogKind::Alert:
    case ScriptDialogKind::Confirm:
    case ScriptDialogKind::Prompt:
        // Alert, Confirm and Prompt share one answer: not confirmed, and no text.
        return {.confirmed = false, .text = std::nullopt};
    case ScriptDialogKind::BeforeUnload:
        // Nobody is asked, so nobody can agree to stay: the page is left.
        return {.confirmed = true, .text = std::nullopt};
    }
    // Reached only if kind holds a value outside the four enumerators; the default answer is
    // likewise unconfirmed with no text.
    return {};
}

NewWindowAnswer answer_new_window()
{
    return NewWindowAnswer::Decline;
}

DownloadAnswer answer_download()
{
    return DownloadAnswer::Cancel;
}

ResponseAnswer answer_response()
{
    return ResponseAnswer::Show;
}

PermissionAnswer answer_permission(PermissionKind kind)
{
    // Only MediaCapture is granted; ScreenCapture and Other both get Deny.
    return kind == PermissionKind::MediaCapture ? PermissionAnswer::Grant : PermissionAnswer::Deny;
}

PermissionState answer_permission_query(std::string_view name)
{
    // An exact, case-sensitive match: "Camera" gives Prompt, and no name ever gives Denied.
    return name == "camera" || name == "microphone" ? PermissionState::Granted : PermissionState::Prompt;
}

ProcessLossAnswer answer_process_loss()
{
    return ProcessLossAnswer::Reload;
}

Event file_drag_event(const FileDrag& drag, std::string window_label)
{
    // Built once and shared by the Enter, Over and Drop events.
    nlohmann::json position = {{"x", drag.x}, {"y", drag.y}};
    switch (drag.phase) {
    case FileDrag::Phase::Enter:
        return {"vinca://drag-enter", std::move(window_label), {{"paths", drag.paths}, {"position", position}}};
    case FileDrag::Phase::Over:
        return {"vinca://drag-over", std::move(window_label), {{"position", position}}};
    case FileDrag::Phase::Drop:
        return {"vinca://drag-drop", std::move(window_label), {{"paths", drag.paths}, {"position", position}}};
    case FileDrag::Phase::Leave:
        break;
    }
    // Leave carries neither paths nor position; its payload is null.
    return {"vinca://drag-leave", std::move(window_label), nullptr};
}

} // namespace vinca
