/*
 * Fills the window plug-in's command table in groups: state flags, read-only values, system-wide
 * queries about monitors and the pointer, and the drag region's maximise toggle. Most window
 * commands go through window_query, which picks the window named by "label" or the caller's own
 * and answers what its lambda reads off it. The page script is made in initialize by filling the
 * window template with the OS name, so a failure there stops initialisation and leaves no script.
 */
#include "builtin/window_plugin.hpp"

#include "builtin/builtin_js.hpp"
#include "builtin/window_target.hpp"
#include "vinca/command_args.hpp"
#include "vinca/json_literal.hpp"
#include "vinca/os_name.hpp"
#include "vinca/script_template.hpp"
#include "vinca/window_events.hpp"

namespace vinca::builtin {
namespace {

// An absent monitor answers JSON null, not an empty object.
nlohmann::json optional_monitor(const std::optional<Monitor>& monitor)
{
    return monitor ? to_json(*monitor) : nlohmann::json();
}

void add_state_queries(CommandTable& commands)
{
    // Each entry pairs a command name with a bool member of WindowState, so one lambda form serves
    // all twelve flags; e.g. is_visible reads window.state().visible.
    const std::pair<const char*, bool WindowState::*> flags[] = {
        {"is_always_on_top", &WindowState::always_on_top},
        {"is_closable", &WindowState::closable},
        {"is_decorated", &WindowState::decorated},
        {"is_enabled", &WindowState::enabled},
        {"is_focused", &WindowState::focused},
        {"is_fullscreen", &WindowState::fullscreen},
        {"is_maximizable", &WindowState::maximizable},
        {"is_maximized", &WindowState::maximized},
        {"is_minimizable", &WindowState::minimizable},
        {"is_minimized", &WindowState::minimized},
        {"is_resizable", &WindowState::resizable},
        {"is_visible", &WindowState::visible},
    };
    // flag is captured by value, so each lambda keeps its own member pointer after the loop ends.
    for (auto [command, flag] : flags)
        commands[command]
            = window_query(command, [flag = flag](const NativeWindow& window) { return window.state().*flag; });
}

void add_value_queries(CommandTable& commands)
{
    commands["title"] = window_query("title", [](const NativeWindow& window) { return window.title(); });
    commands["theme"] = window_query("theme", [](const NativeWindow& window) { return theme_name(window.theme()); });
    commands["scale_factor"]
        = window_query("scale_factor", [](const NativeWindow& window) { return window.geometry().scale_factor; });
    // Positions and sizes go through to_json, while the title, theme and scale factor are answered
    // as plain values.
    commands["inner_position"] = window_query(
        "inner_position", [](const NativeWindow& window) { return to_json(window.geometry().inner.position); });
    commands["outer_position"] = window_query(
        "outer_position", [](const NativeWindow& window) { return to_json(window.geometry().outer.position); });
    commands["inner_size"]
        = window_query("inner_size", [](const NativeWindow& window) { return to_json(window.geometry().inner.size); });
    commands["outer_size"]
        = window_query("outer_size", [](const NativeWindow& window) { return to_json(window.geometry().outer.size); });
    // Names that other systems give their windows; Linux has no such thing,
    // and an empty text would pass for one.
    for (const char* command : {"activity_name", "scene_identifier"}) {
        // command points to a string literal of the list, so capturing the pointer by value stays
        // valid after the loop.
        commands[command] = [command](AppHandle&, Invoke invoke) {
            invoke.resolver.reject(std::string(command) + " is not available on " + std::string(os_name));
        };
    }
}

void add_system_queries(CommandTable& commands)
{
    commands["get_all_windows"] = [](AppHandle& app, Invoke invoke) { invoke.resolver.resolve(app.window_labels()); };
    commands["available_monitors"] = [](AppHandle& app, Invoke invoke) {
        nlohmann::json monitors = nlohmann::json::array();
        // With no monitors reported the answer is an empty array, not null.
        for (const Monitor& monitor : app.platform().monitors())
            monitors.push_back(to_json(monitor));
        invoke.resolver.resolve(std::move(monitors));
    };
    commands["primary_monitor"] = [](AppHandle& app, Invoke invoke) {
        invoke.resolver.resolve(optional_monitor(app.platform().primary_monitor()));
    };
    commands["current_monitor"] = [](AppHandle& app, Invoke invoke) {
        // current_monitor reads no "label" argument, unlike the window_query commands; it serves
        // the caller's own window only.
        auto window = caller_window(app, invoke);
        if (!window)
            return invoke.resolver.reject(window.error().message);
        invoke.resolver.resolve(optional_monitor(window.value()->current_monitor()));
    };
    commands["cursor_position"] = [](AppHandle& app, Invoke invoke) {
        // The pointer position can fail on the platform, and its reason becomes the rejection
        // text.
        auto position = app.platform().cursor_position();
        if (!position)
            return invoke.resolver.reject(position.error().message);
        invoke.resolver.resolve(to_json(position.value()));
    };
    commands["monitor_from_point"] = [](AppHandle& app, Invoke invoke) {
        CommandArgs args("monitor_from_point", invoke.request.body);
        // Both coordinates are read before any error is reported; when both are wrong, the error
        // of x is the one shown.
        auto x = args.required<double>("x");
        auto y = args.required<double>("y");
        if (!x || !y)
            return invoke.resolver.reject((x ? y.error() : x.error()).message);
        // When monitor_at finds no monitor for the point, the answer is null.
        invoke.resolver.resolve(optional_monitor(monitor_at(app.platform().monitors(), x.value(), y.value())));
    };
}

Result<std::string> drag_region_script()
{
    // The OS name becomes the template's os_name value through json_parse_expression; a failure
    // there is returned before the template is filled.
    VINCA_TRY(auto os, json_parse_expression(std::string(os_name)));
    return fill_template(js::window_plugin(), {{"os_name", os}});
}

} // namespace

WindowPlugin::WindowPlugin()
{
    // The three groups write different keys, so their order does not change the table.
    add_state_queries(m_commands);
    add_value_queries(m_commands);
    add_system_queries(m_commands);
    // The drag region's double click; a window that cannot be resized stays as it is.
    m_commands["internal_toggle_maximize"] = [](AppHandle& app, Invoke invoke) {
        // Only the caller's own window is toggled; a page cannot name another.
        auto window = caller_window(app, invoke);
        if (!window)
            return invoke.resolver.reject(window.error().message);
        // A window that cannot be resized answers null as well, so the page cannot tell the toggle
        // was skipped.
        if (window.value()->state().resizable)
            window.value()->toggle_maximize();
        invoke.resolver.resolve(nullptr);
    };
}

// The script is written here, so a template that does not fit its value stops
// the start instead of reaching a page.
Result<void> WindowPlugin::initialize(AppHandle&, const nlohmann::json&)
{
    // On failure m_script stays empty, since it is set only after the script is written.
    auto script = drag_region_script();
    if (!script)
        return Error{"page script: " + script.error().message};
    m_script = std::move(script).value();
    return {};
}

} // namespace vinca::builtin
