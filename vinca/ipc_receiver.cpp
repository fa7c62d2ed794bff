/*
 * Receives page calls by two routes, scheme requests and script messages, and brings both to
 * dispatch. Each route parses its input and drops calls whose invoke key does not match. It then
 * builds an InvokeResolver that answers the way the call came: a scheme response through the
 * responder, or a script run in the calling window. dispatch checks admission against the
 * permission set under its mutex, gathers scopes, finds the plug-in's handler and runs it.
 */
#include "vinca/ipc_receiver.hpp"

#include <cstdio>
#include <exception>

#include "vinca/app.hpp"
#include "vinca/command_name.hpp"
#include "vinca/ipc_answer.hpp"
#include "vinca/ipc_request.hpp"

namespace vinca {

IpcReceiver::IpcReceiver(App& app, InvokeKey key, PermissionSet permissions, LocalOriginRules origins)
    : m_app(app)
    , m_key(std::move(key))
    , m_origins(std::move(origins))
    , m_permissions(std::move(permissions))
{
}

void IpcReceiver::on_scheme_request(const SchemeRequest& request, SchemeResponder respond)
{
    auto parsed = parse_scheme_invoke(request);
    if (!parsed) {
        // Parse failures come with a ready answer, such as the preflight answer for OPTIONS or a
        // 405 for other methods.
        respond(parsed.error());
        return;
    }
    InvokeRequest invoke = std::move(parsed).value();
    if (!m_key.matches(invoke.invoke_key)) {
        // No answer at all: a page without the key learns nothing.
        refuse_key();
        return;
    }
    InvokeResolver resolver(
        invoke.cmd, [respond = std::move(respond)](InvokeResponse response) { respond(ipc_answer(response)); });
    dispatch(std::move(invoke), caller(request.webview_label, request.page_url), std::move(resolver));
}

void IpcReceiver::on_message(const std::string& window_label, std::string_view page_url, std::string_view message)
{
    auto parsed = parse_message_invoke(message);
    if (!parsed) {
        const MessageInvokeError& failure = parsed.error();
        // A broken message is answered only when it carries the right key and an error callback
        // id; the rejection then goes to that id with an empty command.
        if (!failure.invoke_key || !m_key.matches(*failure.invoke_key)) {
            refuse_key();
            return;
        }
        if (failure.error_callback)
            message_resolver(window_label, {}, 0, *failure.error_callback).reject(failure.reason);
        else
            std::fputs("vinca: dropped an IPC message without callback ids\n", stderr);
        return;
    }
    InvokeRequest invoke = std::move(parsed).value();
    if (!m_key.matches(invoke.invoke_key)) {
        refuse_key();
        return;
    }
    InvokeResolver resolver = message_resolver(window_label, invoke.cmd, invoke.callback, invoke.error);
    dispatch(std::move(invoke), caller(window_label, page_url), std::move(resolver));
}

InvokeResolver IpcReceiver::message_resolver(
    const std::string& window_label, const std::string& command, std::uint32_t callback, std::uint32_t error)
{
    App* app = &m_app;
    // Only the App pointer, label and ids are captured; an Ok outcome goes to the success id, any
    // other to the error id.
    return InvokeResolver(command, [app, window_label, callback, error](InvokeResponse response) {
        std::string script
            = ipc_callback_script(response.outcome == InvokeResponse::Outcome::Ok ? callback : error, response);
        // If the window is gone by the time the main thread runs this, the answer is dropped.
        app->with_native_window(
            window_label, [script = std::move(script)](NativeWindow& window) { window.evaluate_script(script); });
    });
}

InvokeCaller IpcReceiver::caller(const std::string& label, std::string_view page_url) const
{
    // One webview per window: both carry the window's label.
    return {label, label, decide_page_origin(page_url, m_origins)};
}

void IpcReceiver::dispatch(InvokeRequest request, InvokeCaller caller, InvokeResolver resolver)
{
    CommandName name = CommandName::parse(request.cmd);
    CommandScopes scopes;
    bool admitted = true;
    {
        std::lock_guard lock(m_permissions_mutex);
        // Commands that need no check run with empty scopes; a needed check that returns no grants
        // refuses the call.
        if (admission_for(request.cmd, caller.origin.kind, m_permissions.app_permissions) == Admission::Needed) {
            auto grants = m_permissions.check(request.cmd, caller.window_label, caller.webview_label, caller.origin);
            admitted = grants.has_value();
            if (admitted) {
                // The plug-in's global scope is added, then the command scope of each grant that
                // names one; scope ids missing from the set are skipped.
                if (auto global = m_permissions.global_scopes.find(name.plugin);
                    global != m_permissions.global_scopes.end())
                    scopes.global = global->second;
                for (const GrantEntry* grant : *grants) {
                    if (!grant->scope_id)
                        continue;
                    if (auto scope = m_permissions.command_scopes.find(*grant->scope_id);
                        scope != m_permissions.command_scopes.end())
                        scopes.command.push_back(scope->second);
                }
            }
        }
    }
    // The check runs before any lookup of the handler, so a page cannot tell
    // which refused commands exist.
    if (!admitted) {
        resolver.reject(not_allowed_text(request.cmd));
        return;
    }

    const CommandHandler* handler = nullptr;
    // Only plug-in commands are looked up; any other name, or a plug-in without that command, is
    // answered as not found.
    if (Plugin* plugin = name.is_plugin ? m_app.plugin(name.plugin) : nullptr) {
        if (auto found = plugin->commands().find(name.command); found != plugin->commands().end())
            handler = &found->second;
    }
    if (!handler) {
        resolver.reject(not_found_text(request.cmd));
        return;
    }

    // The resolver moves into the Invoke, so a copy is kept to reject with if the handler throws.
    InvokeResolver fallback = resolver;
    std::string command = request.cmd;
    try {
        (*handler)(m_app, Invoke{std::move(request), std::move(caller), std::move(scopes), std::move(resolver)});
    } catch (const std::exception& error) {
        // Exceptions never cross the engine's callbacks.
        fallback.reject("Command " + command + " failed: " + error.what());
    }
}

void IpcReceiver::refuse_key() const
{
    std::fputs("vinca: refused an IPC call with a wrong invoke key\n", stderr);
}

} // namespace vinca
