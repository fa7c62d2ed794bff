/*
 * Supplies the test host's plug-ins and permission grants. TablePlugin serves a name and a command
 * table fixed at construction. make_test_plugin fills it with the test commands, and
 * make_recording_opener with three opener commands that print their bodies and resolve. Most
 * commands read arguments through CommandArgs, reject when any is missing, and resolve once,
 * either at once or from a task spawned on the app's runtime. The grant functions append
 * permission entries under the "plugin:test|" and "plugin:opener|" command names.
 */
#include "tests/host/test_plugins.hpp"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

#include "vinca/app_handle.hpp"
#include "vinca/platform.hpp"
#include "vinca/channel.hpp"
#include "vinca/command_args.hpp"
#include "vinca/event_scripts.hpp"

namespace vinca::testing {
namespace {

// initialize ignores its configuration and always succeeds, so the plug-in's behaviour comes
// wholly from the table it was given.
class TablePlugin final : public Plugin {
public:
    TablePlugin(std::string name, CommandTable commands)
        : m_name(std::move(name))
        , m_commands(std::move(commands))
    {
    }

    std::string_view name() const override { return m_name; }
    Result<void> initialize(AppHandle&, const nlohmann::json&) override { return {}; }
    const CommandTable& commands() const override { return m_commands; }

private:
    std::string m_name;
    CommandTable m_commands;
};

// The names grant_test_commands grants; a command added to test_commands but not here gets no
// permission entry.
constexpr const char* commands[]
    = {"echo", "bytes", "later", "listen", "unlisten", "emit", "send", "raise", "page_state"};

// Tags the body with its kind, so a byte body comes back as {"bytes": ...} and a JSON body as
// {"json": ...}.
nlohmann::json body_json(const InvokeBody& body)
{
    if (const auto* bytes = std::get_if<Bytes>(&body))
        return {{"bytes", *bytes}};
    return {{"json", std::get<nlohmann::json>(body)}};
}

// Runs a script in the caller's page, or rejects with why it could not be written.
void run_in_page(AppHandle& app, const Invoke& invoke, Result<std::string> script)
{
    if (!script) {
        invoke.resolver.reject(script.error().message);
        return;
    }
    app.with_native_window(invoke.caller.window_label,
        [script = std::move(script).value()](NativeWindow& window) { window.evaluate_script(script); });
    // Resolves with null right after handing the script to the window, without waiting for any
    // result of the script.
    invoke.resolver.resolve(nullptr);
}

CommandTable test_commands()
{
    CommandTable table;
    table["echo"] = [](AppHandle&, Invoke invoke) {
        nlohmann::json answer = body_json(invoke.request.body);
        answer["cmd"] = invoke.request.cmd;
        answer["headers"] = nlohmann::json::object();
        for (const auto& [name, value] : invoke.request.headers) {
            std::string lower = name;
            // Header names are lower-cased, so names differing only in case land on one key and
            // the later value wins, e.g. "X-A: 1" then "x-a: 2" gives {"x-a": "2"}.
            for (char& c : lower)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            answer["headers"][lower] = value;
        }
        invoke.resolver.resolve(answer);
    };
    // Raw bytes: those the call sent, or four fixed ones.
    table["bytes"] = [](AppHandle&, Invoke invoke) {
        const auto* sent = std::get_if<Bytes>(&invoke.request.body);
        invoke.resolver.resolve_bytes(sent ? *sent : Bytes{0, 1, 2, 255});
    };
    table["later"] = [](AppHandle& app, Invoke invoke) {
        auto ms = CommandArgs("later", invoke.request.body).required<int>("ms");
        if (!ms) {
            invoke.resolver.reject(ms.error().message);
            return;
        }
        // The resolver is copied into the task, which sleeps ms milliseconds on a runtime thread
        // and only then resolves, so the handler itself returns at once.
        app.runtime().spawn([resolver = invoke.resolver, ms = ms.value()] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            resolver.resolve("later");
        });
    };
    table["listen"] = [](AppHandle& app, Invoke invoke) {
        CommandArgs args("listen", invoke.request.body);
        auto event = args.required<std::string>("event");
        auto listener = args.required<std::uint32_t>("listener");
        auto handler = args.required<std::uint32_t>("handler");
        // Any missing argument gives this one combined message rather than the field's own error.
        if (!event || !listener || !handler) {
            invoke.resolver.reject("listen needs event, listener and handler");
            return;
        }
        run_in_page(app, invoke, event_listen_script(event.value(), listener.value(), handler.value()));
    };
    table["unlisten"] = [](AppHandle& app, Invoke invoke) {
        CommandArgs args("unlisten", invoke.request.body);
        auto event = args.required<std::string>("event");
        auto listener = args.required<std::uint32_t>("listener");
        if (!event || !listener) {
            invoke.resolver.reject("unlisten needs event and listener");
            return;
        }
        run_in_page(app, invoke, event_unlisten_script(event.value(), listener.value()));
    };
    table["emit"] = [](AppHandle& app, Invoke invoke) {
        CommandArgs args("emit", invoke.request.body);
        auto event = args.required<std::string>("event");
        auto payload = args.required<nlohmann::json>("payload");
        auto listeners = args.required<std::vector<std::uint32_t>>("listeners");
        if (!event || !payload || !listeners) {
            invoke.resolver.reject("emit needs event, payload and listeners");
            return;
        }
        run_in_page(app, invoke, event_emit_script(event.value(), payload.value(), listeners.value()));
    };
    table["send"] = [](AppHandle& app, Invoke invoke) {
        CommandArgs args("send", invoke.request.body);
        auto handler = args.required<nlohmann::json>("handler");
        auto messages = args.required<std::vector<nlohmann::json>>("messages");
        auto bytes = args.required<std::uint32_t>("bytes");
        if (!handler || !messages || !bytes) {
            invoke.resolver.reject("send needs handler, messages and bytes");
            return;
        }
        // The channel is built from the handler argument for the caller's webview; a bad handler
        // rejects before any task starts.
        auto channel = Channel::from_argument(app, invoke.caller.webview_label, handler.value());
        if (!channel) {
            invoke.resolver.reject(channel.error().message);
            return;
        }
        // The task sends every JSON message in order, then at most one byte message, and resolves
        // only after all are sent.
        app.runtime().spawn([channel = std::move(channel).value(), messages = std::move(messages).value(),
                                size = bytes.value(), resolver = invoke.resolver] {
            for (const nlohmann::json& message : messages)
                channel.send(message);
            if (size > 0) {
                Bytes data(size);
                // Bytes follow i % 251: with bytes = 300 the data runs 0..250 then 0..48.
                for (std::uint32_t i = 0; i < size; ++i)
                    data[i] = std::uint8_t(i % 251);
                channel.send_bytes(std::move(data));
            }
            resolver.resolve(nullptr);
        });
    };
    table["raise"] = [](AppHandle& app, Invoke invoke) {
        CommandArgs args("raise", invoke.request.body);
        auto event = args.required<std::string>("event");
        auto window = args.required<std::string>("window");
        auto payload = args.required<nlohmann::json>("payload");
        if (!event || !window || !payload) {
            invoke.resolver.reject("raise needs event, window and payload");
            return;
        }
        // The event goes to the window named in the arguments, which need not be the caller's.
        app.emit(Event{event.value(), window.value(), payload.value(), std::nullopt});
        invoke.resolver.resolve(nullptr);
    };
    table["page_state"] = [](AppHandle& app, Invoke invoke) {
        const std::string& label = invoke.caller.webview_label;
        // Counts, for the caller's webview, its resources and its event listeners.
        invoke.resolver.resolve(
            {{"resources", app.resources(label).size()}, {"listeners", app.event_listeners().count(label)}});
    };
    return table;
}

} // namespace

std::unique_ptr<Plugin> make_test_plugin()
{
    return std::make_unique<TablePlugin>("test", test_commands());
}

std::unique_ptr<Plugin> make_recording_opener()
{
    CommandTable table;
    for (const char* command : {"open_url", "open_path", "reveal_item_in_dir"}) {
        // command points at a string literal, so capturing the pointer stays valid for the
        // program's lifetime.
        table[command] = [command](AppHandle&, Invoke invoke) {
            std::printf("opener %s %s\n", command, body_json(invoke.request.body).dump().c_str());
            std::fflush(stdout);
            invoke.resolver.resolve(nullptr);
        };
    }
    return std::make_unique<TablePlugin>("opener", std::move(table));
}

void grant_test_commands(PermissionSet& permissions)
{
    for (const char* command : commands) {
        // Each entry differs from grant_open_url_everywhere's only in its first field, nullopt
        // here and the pattern "*" there; both carry the pattern "main".
        permissions.allowed_commands[std::string("plugin:test|") + command].push_back(
            {std::nullopt, {Pattern::compile("main").value()}, {}, std::nullopt});
    }
}

void grant_open_url_everywhere(PermissionSet& permissions)
{
    // push_back adds to any entries open_url already has rather than replacing them.
    permissions.allowed_commands["plugin:opener|open_url"].push_back(
        {Pattern::compile("*").value(), {Pattern::compile("main").value()}, {}, std::nullopt});
}

} // namespace vinca::testing
