/*
 * Passes each page call through a key check, parsing, identification of the caller, admission by
 * the permission set and handler lookup, then runs the handler with a resolver whose answer goes
 * back the way the call came. Scheme calls are screened from their head by screen_scheme_request
 * and parsed in on_scheme_request; message calls are checked and parsed in on_message. Both meet
 * in dispatch, which holds the permission lock only while it reads grants and scopes. Every wrong
 * key gets the same refusal and a rate-limited log line.
 */
#include "vinca/ipc_receiver.hpp"

#include <cstdio>
#include <exception>

#include "vinca/app_handle.hpp"
#include "vinca/plugin.hpp"
#include "vinca/command_admission.hpp"
#include "vinca/ipc_answer.hpp"
#include "vinca/ipc_request.hpp"

namespace vinca {

IpcReceiver::IpcReceiver(AppHandle& app, InvokeKey key, PermissionSet permissions, LocalOriginRules origins)
    : m_app(app)
    , m_key(std::move(key))
    , m_origins(std::move(origins))
    , m_permissions(std::move(permissions))
{
}

std::optional<SchemeResponse> IpcReceiver::screen_scheme_request(const SchemeRequest& head)
{
    // An answer from screen_scheme_invoke, such as the preflight, a wrong method or a missing key
    // header, ends the request here as its response.
    VINCA_TRY(auto key, screen_scheme_invoke(head));
    // nullopt lets the request go on, so its body is read and it comes back through
    // on_scheme_request.
    if (m_key.matches(key))
        return std::nullopt;
    report_wrong_key();
    return ipc_refusal_answer();
}

void IpcReceiver::on_scheme_request(const SchemeRequest& request, SchemeResponder respond)
{
    // The backend reads a body only once screen_scheme_request let it through.
    auto parsed = parse_scheme_invoke(request);
    if (!parsed) {
        respond(parsed.error());
        return;
    }
    InvokeRequest invoke = std::move(parsed).value();
    // The key is compared again on the parsed request, so this path does not rely on screening
    // having run.
    if (!m_key.matches(invoke.invoke_key)) {
        report_wrong_key();
        respond(ipc_refusal_answer());
        return;
    }
    InvokeCaller from = caller(request.webview_label, invoke.sender, request.committed_url);
    // The resolver takes ownership of respond; whichever answer comes first, from the handler or
    // from the resolver's own rejection, becomes the one scheme response.
    InvokeResolver resolver(
        invoke.cmd, [respond = std::move(respond)](InvokeResponse response) { respond(ipc_answer(response)); });
    dispatch(std::move(invoke), std::move(from), std::move(resolver));
}

void IpcReceiver::on_message(
    const std::string& window_label, std::string_view committed_url, std::string_view message, MessageReply reply)
{
    // The key comes first in the sender's messages and is checked before anything is read.
    auto key = message_invoke_key(message);
    // A missing key line and a wrong key are treated alike, and the reply is empty rather than a
    // "0" failure.
    if (!key || !m_key.matches(*key)) {
        report_wrong_key();
        reply({});
        return;
    }
    // A reply reaches the very call it answers, so even a message whose
    // callback ids cannot be read gets its failure.
    auto parsed = parse_message_invoke(message);
    if (!parsed) {
        // The failure carries the parser's message as a JSON string.
        reply(ipc_message_reply({InvokeResponse::Outcome::Error, parsed.error().message}));
        return;
    }
    InvokeRequest invoke = std::move(parsed).value();
    InvokeCaller from = caller(window_label, invoke.sender, committed_url);
    InvokeResolver resolver(
        invoke.cmd, [reply = std::move(reply)](InvokeResponse response) { reply(ipc_message_reply(response)); });
    dispatch(std::move(invoke), std::move(from), std::move(resolver));
}

InvokeCaller IpcReceiver::caller(const std::string& label, std::string_view sender, std::string_view committed_url)
{
    PageOrigin origin = origin_of(sender);
    // Local is kept only when the window's committed address is also local; e.g. a local sender in
    // a window that shows a remote page is treated as remote, with the committed address. A remote
    // sender stays remote whatever the window shows.
    if (origin.kind == PageOrigin::Kind::Local && origin_of(committed_url).kind != origin.kind)
        origin = PageOrigin::remote(std::string(committed_url));
    // One webview per window: both carry the window's label.
    return {label, label, std::move(origin)};
}

void IpcReceiver::dispatch(InvokeRequest request, InvokeCaller caller, InvokeResolver resolver)
{
    // Parsed once here, for both the scope lookup and the handler lookup below.
    CommandName name = CommandName::parse(request.cmd);
    CommandScopes scopes;
    bool admitted = true;
    {
        std::lock_guard lock(m_permissions_mutex);
        // When admission is not Needed, the call stays admitted with empty scopes and no grants
        // are looked up.
        if (admission_for(request.cmd, caller.origin.kind, m_permissions.app_permissions) == Admission::Needed) {
            auto grants = m_permissions.check(request.cmd, caller.window_label, caller.webview_label, caller.origin);
            admitted = grants.has_value();
            if (admitted) {
                // The global scope is the one stored under the plug-in's name, if there is one.
                if (auto global = m_permissions.global_scopes.find(name.plugin);
                    global != m_permissions.global_scopes.end())
                    scopes.global = global->second;
                for (const GrantEntry* grant : *grants) {
                    // A grant without a scope id, or with an id that is not in command_scopes,
                    // adds no command scope.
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
    // Only plug-in commands are looked up; any other name ends as not found.
    if (Plugin* plugin = name.is_plugin ? m_app.plugin(name.plugin) : nullptr) {
        if (auto found = plugin->commands().find(name.command); found != plugin->commands().end())
            handler = &found->second;
    }
    if (!handler) {
        resolver.reject(not_found_text(request.cmd));
        return;
    }

    // A copy that shares the resolver's state, kept because the original is moved into Invoke. If
    // the handler answered before it threw, this rejection is dropped. The copy also keeps the
    // state alive until the call returns, so an unanswered call is rejected only once this copy
    // and every copy the handler kept are gone.
    InvokeResolver fallback = resolver;
    // Copied because request is moved into the handler's argument.
    std::string command = request.cmd;
    try {
        (*handler)(m_app, Invoke{std::move(request), std::move(caller), std::move(scopes), std::move(resolver)});
    } catch (const std::exception& error) {
        // Exceptions never cross the engine's callbacks.
        fallback.reject("Command " + command + " failed: " + error.what());
    }
}

void IpcReceiver::report_wrong_key()
{
    auto now = std::chrono::steady_clock::now();
    // Within a second of the last printed line, a refusal is only counted.
    if (now - m_last_wrong_key_report < std::chrono::seconds(1)) {
        ++m_unreported_wrong_keys;
        return;
    }
    if (m_unreported_wrong_keys > 0)
        std::fprintf(stderr,
            "vinca: refused an IPC call with a wrong invoke key (and %zu more since the last report)\n",
            m_unreported_wrong_keys);
    else
        std::fputs("vinca: refused an IPC call with a wrong invoke key\n", stderr);
    // The one-second window starts again from the line just printed.
    m_last_wrong_key_report = now;
    m_unreported_wrong_keys = 0;
}

} // namespace vinca
