/*
 * Answers each question a web view puts to its host through the framework's answer functions,
 * turning WebKit's enums into the framework's kinds and the answers back into WebKit calls. Only
 * the navigation decision needs the window: it reads the window's navigation handler and the
 * committed address kept by the window code. The other handlers take no data. connect_host_answers
 * wires all six signals onto one web view, and the window must outlive it.
 */
#include "vinca/gtk/gtk_webview_host.hpp"

#include "vinca/gtk/gtk_window.hpp"
#include "vinca/host_answers.hpp"

namespace vinca::gtk {
namespace {

// Maps WebKit's dialog type to the framework's kind.
ScriptDialogKind dialog_kind(WebKitScriptDialog* dialog)
{
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
        return ScriptDialogKind::Alert;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        return ScriptDialogKind::Confirm;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        return ScriptDialogKind::Prompt;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        break;
    }
    // Before-unload, and any type the switch does not list, ends here.
    return ScriptDialogKind::BeforeUnload;
}

// Answered at once, without showing anything.
gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer)
{
    ScriptDialogKind kind = dialog_kind(dialog);
    ScriptDialogAnswer answer = answer_script_dialog(kind);
    // Only confirm and before-unload dialogs take a yes or no; an alert needs nothing beyond being
    // handled.
    if (kind == ScriptDialogKind::Confirm || kind == ScriptDialogKind::BeforeUnload)
        webkit_script_dialog_confirm_set_confirmed(dialog, answer.confirmed);
    // A prompt left without text returns null to the page.
    if (kind == ScriptDialogKind::Prompt && answer.text)
        webkit_script_dialog_prompt_set_text(dialog, answer.text->c_str());
    // TRUE marks the dialog as handled, so WebKit shows none of its own.
    return TRUE;
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer)
{
    // Each answer ends at the null return, which tells WebKit that no new view was created, so the
    // page's request for a window opens nothing.
    switch (answer_new_window()) {
    case NewWindowAnswer::Decline:
        break;
    }
    return nullptr;
}

gboolean on_decide_policy(
    WebKitWebView* webview, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data)
{
    auto& window = *static_cast<NativeWindow*>(data);
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
        WebKitNavigationAction* action
            = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        // A null URI becomes the empty string. The source is the committed address, not the web
        // view's own, which may already point at the target. Example: while a page at /a loads /b,
        // the request carries /b as target and /a as source.
        NavigationRequest navigation{
            uri ? uri : "", std::string(committed_url(webview)), bool(webkit_navigation_action_is_redirect(action))};
        // With no navigation handler set, every navigation goes ahead; a handler returning false
        // stops it.
        if (window.on_navigation && !window.on_navigation(navigation))
            webkit_policy_decision_ignore(decision);
        else
            webkit_policy_decision_use(decision);
        return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        // Decided where the window would be created (on_create).
        webkit_policy_decision_use(decision);
        return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
        switch (answer_response()) {
        case ResponseAnswer::Show:
            // Even a type the engine cannot display is not turned into a download.
            webkit_policy_decision_use(decision);
            break;
        }
        return TRUE;
    }
    // Decision types not listed fall back to WebKit's default handling.
    return FALSE;
}

PermissionKind permission_kind(WebKitPermissionRequest* request)
{
    // Any request that is not for user media is reported as Other.
    if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request))
        return PermissionKind::Other;
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    // Display devices mean screen sharing; camera and microphone requests fall through to
    // MediaCapture.
    if (webkit_user_media_permission_is_for_display_device(media))
        return PermissionKind::ScreenCapture;
    return PermissionKind::MediaCapture;
}

gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer)
{
    switch (answer_permission(permission_kind(request))) {
    case PermissionAnswer::Grant:
        webkit_permission_request_allow(request);
        break;
    case PermissionAnswer::Deny:
        webkit_permission_request_deny(request);
        break;
    }
    // TRUE tells WebKit the request was decided here, so it shows no prompt.
    return TRUE;
}

gboolean on_query_permission_state(WebKitWebView*, WebKitPermissionStateQuery* query, gpointer)
{
    // The name is the permission as the page queried it; the framework's state is passed on
    // unchanged, so the page sees granted, denied or prompt.
    switch (answer_permission_query(webkit_permission_state_query_get_name(query))) {
    case PermissionState::Granted:
        webkit_permission_state_query_finish(query, WEBKIT_PERMISSION_STATE_GRANTED);
        break;
    case PermissionState::Denied:
        webkit_permission_state_query_finish(query, WEBKIT_PERMISSION_STATE_DENIED);
        break;
    case PermissionState::Prompt:
        webkit_permission_state_query_finish(query, WEBKIT_PERMISSION_STATE_PROMPT);
        break;
    }
    return TRUE;
}

void on_web_process_terminated(WebKitWebView* webview, WebKitWebProcessTerminationReason, gpointer)
{
    // The termination reason is ignored; only the framework's answer decides what happens.
    switch (answer_process_loss()) {
    case ProcessLossAnswer::Reload:
        // A fresh content process loads the same address; the user scripts run again.
        webkit_web_view_reload(webview);
        break;
    }
}

} // namespace

void connect_host_answers(WebKitWebView* webview, NativeWindow& window)
{
    // Only decide-policy is given the window; the other handlers need no window state.
    g_signal_connect(webview, "script-dialog", G_CALLBACK(on_script_dialog), nullptr);
    g_signal_connect(webview, "create", G_CALLBACK(on_create), nullptr);
    g_signal_connect(webview, "decide-policy", G_CALLBACK(on_decide_policy), &window);
    g_signal_connect(webview, "permission-request", G_CALLBACK(on_permission_request), nullptr);
    g_signal_connect(webview, "query-permission-state", G_CALLBACK(on_query_permission_state), nullptr);
    g_signal_connect(webview, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
    // The file chooser keeps the engine's default: the system's open dialog,
    // with several files when the input allows it. The document title is not
    // connected: the window keeps its own.
}

} // namespace vinca::gtk
