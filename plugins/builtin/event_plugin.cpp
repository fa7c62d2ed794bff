/*
 * Implements the "event" plug-in. listen and unlisten add and remove page listeners in the
 * application's event-listener registry, under the calling webview's label. emit and emit_to
 * deliver events stamped with the caller's window label. Each command function returns a Result
 * that answer turns into a resolved or rejected call. initialize loads the page script that
 * page_script returns, and until then there is none.
 */
#include "builtin/event_plugin.hpp"

#include "builtin/builtin_js.hpp"
#include "vinca/app_handle.hpp"
#include "vinca/command_args.hpp"

namespace vinca::builtin {
namespace {

Result<EventTarget> read_target(const CommandArgs& args)
{
    VINCA_TRY(auto value, args.required<nlohmann::json>("target"));
    return EventTarget::from_json(value);
}

Result<std::string> read_event_name(const CommandArgs& args)
{
    VINCA_TRY(auto name, args.required<std::string>("event"));
    // A failed name check always gives the same fixed text, whatever the name was.
    if (!is_valid_event_name(name))
        return Error{std::string(invalid_event_name_text)};
    return name;
}

void answer(const Invoke& invoke, const Result<nlohmann::json>& result)
{
    if (result)
        invoke.resolver.resolve(result.value());
    else
        invoke.resolver.reject(result.error().message);
}

Result<nlohmann::json> listen(AppHandle& app, const Invoke& invoke)
{
    CommandArgs args("listen", invoke.request.body);
    VINCA_TRY(auto event, read_event_name(args));
    VINCA_TRY(auto target, read_target(args));
    // handler is the page's callback number. The id the registry returns from listen is what the
    // page later passes to unlisten as eventId.
    VINCA_TRY(auto handler, args.required<std::uint32_t>("handler"));
    VINCA_TRY(auto id, app.event_listeners().listen(invoke.caller.webview_label, event, std::move(target), handler));
    return nlohmann::json(id);
}

Result<nlohmann::json> unlisten(AppHandle& app, const Invoke& invoke)
{
    CommandArgs args("unlisten", invoke.request.body);
    VINCA_TRY(auto event, read_event_name(args));
    VINCA_TRY(auto id, args.required<std::uint32_t>("eventId"));
    // Unlisten fails when the registry finds no such listener for this webview and event, and the
    // call is then rejected.
    VINCA_TRY_VOID(app.event_listeners().unlisten(invoke.caller.webview_label, event, id));
    return nlohmann::json(nullptr);
}

Result<nlohmann::json> send(AppHandle& app, const Invoke& invoke, const CommandArgs& args, EventTarget target)
{
    VINCA_TRY(auto event, read_event_name(args));
    VINCA_TRY(auto payload, args.optional<nlohmann::json>("payload"));
    // An absent payload is delivered as null. The event's source is the caller's window label, not
    // its webview label.
    app.event_listeners().deliver(
        Event{std::move(event), invoke.caller.window_label, payload.value_or(nullptr), std::move(target)});
    return nlohmann::json(nullptr);
}

Result<nlohmann::json> emit(AppHandle& app, const Invoke& invoke)
{
    // emit aims at any target, so every matching page listener hears it.
    return send(app, invoke, CommandArgs("emit", invoke.request.body), EventTarget::any());
}

Result<nlohmann::json> emit_to(AppHandle& app, const Invoke& invoke)
{
    CommandArgs args("emit_to", invoke.request.body);
    // The target is read before send checks the event name, so here a bad target is reported
    // before a bad name.
    VINCA_TRY(auto target, read_target(args));
    return send(app, invoke, args, std::move(target));
}

} // namespace

EventPlugin::EventPlugin()
    : m_commands{
        {"listen", [](AppHandle& app, Invoke invoke) { answer(invoke, listen(app, invoke)); }},
        {"unlisten", [](AppHandle& app, Invoke invoke) { answer(invoke, unlisten(app, invoke)); }},
        {"emit", [](AppHandle& app, Invoke invoke) { answer(invoke, emit(app, invoke)); }},
        {"emit_to", [](AppHandle& app, Invoke invoke) { answer(invoke, emit_to(app, invoke)); }},
    }
{
}

Result<void> EventPlugin::initialize(AppHandle&, const nlohmann::json&)
{
    // The script text is copied in here; before initialize runs, m_script is empty.
    m_script = std::string(js::event_plugin());
    return {};
}

} // namespace vinca::builtin
