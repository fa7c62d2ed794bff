// The bridge's round-trip rates against their floors, in one run. On the
// scheme path: bare custom-scheme round trips in a plain WebKitGTK web view
// (fetch POST, JSON answer) against invoke round trips of a trivial admitted
// command from a local page of the vinca window "main"; the same bare round
// trips by XMLHttpRequest, which the bridge's sender uses, are a second floor.
// On the message path: a bare message handler whose native side answers by
// evaluating a script in the page, against the same invokes with the scheme
// made to fail in the bridge's world. A real plug-in's query, the window's
// is_maximized, shows what a command that reads native state adds on the
// scheme path. All windows have the same size and show the same page, the
// embedded start page. With more than one round the eight alternate, and the
// medians are compared: a busy machine shifts single runs a lot. The sixth
// and the eighth show the native side's share on each path: the page's
// request, or its message, repeated from the bridge's private world, without
// the page's side of the bridge. Last, the page receives 1 MiB messages on a
// channel, sent from a runtime thread and fetched through the bridge, and the
// rate in MB/s is printed.
//
//   bridge_roundtrip [--compositing] [count [rounds]]     (needs a display; default 2000 1)
//
// Accelerated compositing is off unless asked for, as in the start-up
// benchmark: under Xvfb it paints in software and competes for the CPU.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include "builtin/builtin_plugins.hpp"
#include "config/app_context.hpp"
#include "vinca/builder.hpp"
#include "vinca/channel.hpp"
#include "vinca/command_args.hpp"

namespace bench {
std::string_view bare_runner_js();
std::string_view bare_roundtrip_js();
std::string_view bare_xhr_roundtrip_js();
std::string_view bridge_roundtrip_js();
std::string_view bare_message_js();
std::string_view scheme_fails_js();
std::string_view sender_requests_js();
std::string_view message_requests_js();
std::string_view channel_transfer_js();
} // namespace bench

namespace {

void answer(WebKitURISchemeRequest* request, const std::string& body, const char* type)
{
    GInputStream* stream = g_memory_input_stream_new_from_data(g_strdup(body.c_str()), gssize(body.size()), g_free);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(body.size()));
    webkit_uri_scheme_response_set_content_type(response, type);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type);
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

void on_bare_message(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer webview)
{
    static const char answer_script[] = "window.__answer(null)";
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(webview), answer_script, gssize(sizeof answer_script - 1),
        nullptr, nullptr, nullptr, nullptr, nullptr);
}

enum class Path { Scheme, Message };

// Milliseconds the page script reported for count bare round trips, or
// nothing when the page failed.
std::optional<double> bare_page(std::string_view page_script, int count)
{
    static std::string start_page;
    auto page = lumora::config::embedded_assets().resolve("/index.html");
    if (!page)
        return std::nullopt;
    start_page = page.value().bytes;

    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(
        context, "ipc", [](WebKitURISchemeRequest* request, gpointer) { answer(request, "null", "application/json"); },
        nullptr, nullptr);
    webkit_web_context_register_uri_scheme(
        context, "bench", [](WebKitURISchemeRequest* request, gpointer) { answer(request, start_page, "text/html"); },
        nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "ipc");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "ipc");

    // The same size as the vinca window, so both paint alike.
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    WebKitUserContentManager* scripts = webkit_user_content_manager_new();
    std::string script = std::string(bench::bare_runner_js()) + "\n" + std::string(page_script);
    WebKitUserScript* user_script = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(scripts, user_script);
    webkit_user_script_unref(user_script);
    GtkWidget* webview = GTK_WIDGET(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", scripts, nullptr));
    webkit_user_content_manager_register_script_message_handler(scripts, "ipc");
    g_signal_connect(scripts, "script-message-received::ipc", G_CALLBACK(on_bare_message), webview);
    g_object_unref(scripts);
    gtk_container_add(GTK_CONTAINER(window), webview);
    std::string title;
    g_signal_connect(webview, "notify::title", G_CALLBACK(+[](WebKitWebView* view, GParamSpec*, gpointer result) {
        const char* text = webkit_web_view_get_title(view);
        if (text && (g_str_has_prefix(text, "done ") || g_str_has_prefix(text, "failed "))) {
            *static_cast<std::string*>(result) = text;
            gtk_main_quit();
        }
    }),
        &title);
    std::string address = "bench://localhost/index.html?count=" + std::to_string(count);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(webview), address.c_str());
    gtk_widget_show_all(window);
    gtk_main();
    gtk_widget_destroy(window);
    g_object_unref(context);

    if (!title.starts_with("done "))
        return std::nullopt;
    return std::strtod(title.c_str() + 5, nullptr);
}

std::optional<double> bare_round_trips(int count, Path path)
{
    return bare_page(path == Path::Scheme ? bench::bare_roundtrip_js() : bench::bare_message_js(), count);
}

std::optional<double> bare_xhr_round_trips(int count, Path)
{
    return bare_page(bench::bare_xhr_roundtrip_js(), count);
}

// The bench plug-in: "ping" answers null at once; "stream" sends {bytes}
// bytes on the page's channel {handler} from a runtime thread; "done" takes
// the page's time and closes the window, which ends the run.
class BenchPlugin final : public vinca::Plugin {
public:
    explicit BenchPlugin(std::optional<double>& result)
    {
        m_commands["ping"] = [](vinca::AppHandle&, vinca::Invoke invoke) { invoke.resolver.resolve(nullptr); };
        m_commands["stream"] = [](vinca::AppHandle& app, vinca::Invoke invoke) {
            vinca::CommandArgs args("stream", invoke.request.body);
            auto handler = args.required<nlohmann::json>("handler");
            auto size = args.required<std::uint32_t>("bytes");
            auto channel = handler ? vinca::Channel::from_argument(app, invoke.caller.webview_label, handler.value())
                                   : vinca::Result<vinca::Channel>(handler.error());
            if (!channel || !size) {
                invoke.resolver.reject("stream needs a channel and a size");
                return;
            }
            app.runtime().spawn(
                [channel = std::move(channel).value(), size = size.value(), resolver = invoke.resolver] {
                    channel.send_bytes(vinca::Bytes(size, 7));
                    resolver.resolve(nullptr);
                });
        };
        m_commands["done"] = [&result](vinca::AppHandle& app, vinca::Invoke invoke) {
            auto ms = vinca::CommandArgs("done", invoke.request.body).optional<double>("ms");
            if (ms && ms.value())
                result = *ms.value();
            invoke.resolver.resolve(nullptr);
            if (auto window = app.get_webview_window("main"))
                window->close();
        };
    }

    std::string_view name() const override { return "bench"; }
    vinca::Result<void> initialize(vinca::AppHandle&, const nlohmann::json&) override { return {}; }
    const vinca::CommandTable& commands() const override { return m_commands; }

private:
    vinca::CommandTable m_commands;
};

// Milliseconds the page script reported for count steps in window "main"; the
// round-trip page calls the given command. A private-world script, if any,
// runs in the bridge's own world beside the sender.
std::optional<double> bridge_page(std::string_view page_script, int count, std::string_view private_world_script = {},
    std::string_view command = "plugin:bench|ping")
{
    auto context = lumora::config::build_context(lumora::config::embedded_assets());
    if (!context)
        return std::nullopt;
    for (const char* granted : {"plugin:bench|ping", "plugin:bench|stream", "plugin:bench|done"}) {
        context.value().permissions.allowed_commands[granted].push_back(
            {std::nullopt, {vinca::Pattern::compile("main").value()}, {}, std::nullopt});
    }

    std::optional<double> result;
    vinca::Builder builder;
    builder.plugin(std::make_unique<BenchPlugin>(result));
    builder.plugins(vinca::builtin::make_builtin_plugins());
    builder.setup([page_script, count, private_world_script, command](vinca::AppHandle& app) -> vinca::Result<void> {
        std::vector<vinca::InitScript> scripts = {{std::string(page_script)}};
        if (!private_world_script.empty())
            scripts.push_back(
                {std::string(private_world_script), vinca::FrameScope::MainFrameOnly, vinca::ScriptWorld::Bridge});
        auto window = app.create_window({
            .label = "main",
            .url
            = vinca::WebviewUrl::app("/index.html?count=" + std::to_string(count) + "&command=" + std::string(command)),
            .title = "bridge round trips",
            .init_scripts = std::move(scripts),
        });
        if (!window)
            return window.error();
        return {};
    });
    if (!builder.run(std::move(context).value()))
        return std::nullopt;
    return result;
}

std::optional<double> bridge_round_trips(int count, Path path)
{
    return bridge_page(bench::bridge_roundtrip_js(), count, path == Path::Message ? bench::scheme_fails_js() : "");
}

std::optional<double> query_round_trips(int count, Path)
{
    return bridge_page(bench::bridge_roundtrip_js(), count, {}, "plugin:window|is_maximized");
}

std::optional<double> sender_round_trips(int count, Path path)
{
    if (path == Path::Scheme)
        return bridge_page(bench::bridge_roundtrip_js(), count, bench::sender_requests_js());
    std::string scripts = std::string(bench::scheme_fails_js()) + "\n" + std::string(bench::message_requests_js());
    return bridge_page(bench::bridge_roundtrip_js(), count, scripts);
}

void print_rate(const char* what, int count, double ms)
{
    std::printf("%-45s %d in %8.1f ms  %7.0f per second\n", what, count, ms, count * 1000.0 / ms);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    bool compositing = !args.empty() && args[0] == "--compositing";
    if (compositing)
        args.erase(args.begin());
    else
        setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
    int count = args.size() > 0 ? std::atoi(args[0].c_str()) : 2000;
    int rounds = args.size() > 1 ? std::atoi(args[1].c_str()) : 1;
    if (count <= 0 || rounds <= 0 || !gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "usage: bridge_roundtrip [--compositing] [count [rounds]], with a display\n");
        return 2;
    }
    struct Candidate {
        const char* name;
        std::optional<double> (*run)(int, Path);
        Path path;
        std::vector<double> times;
    };
    Candidate candidates[] = {
        {"bare custom-scheme round trips", bare_round_trips, Path::Scheme, {}},
        {"bridge invoke round trips", bridge_round_trips, Path::Scheme, {}},
        {"bare message handler round trips", bare_round_trips, Path::Message, {}},
        {"bridge invoke, message path", bridge_round_trips, Path::Message, {}},
        {"window is_maximized query round trips", query_round_trips, Path::Scheme, {}},
        {"the requests alone, from the private world", sender_round_trips, Path::Scheme, {}},
        {"bare custom-scheme round trips, XMLHttpRequest", bare_xhr_round_trips, Path::Scheme, {}},
        {"the messages alone, from the private world", sender_round_trips, Path::Message, {}},
    };
    for (int round = 0; round < rounds; ++round) {
        for (Candidate& candidate : candidates) {
            auto ms = candidate.run(count, candidate.path);
            if (!ms) {
                std::fprintf(stderr, "bridge_roundtrip: the page of \"%s\" failed\n", candidate.name);
                return 1;
            }
            print_rate(candidate.name, count, *ms);
            candidate.times.push_back(*ms);
        }
    }
    if (rounds > 1) {
        for (const Candidate& candidate : candidates)
            print_rate((std::string("median ") + candidate.name).c_str(), count, median(candidate.times));
    }
    std::printf("bridge / bare rate, scheme path: %.2f\n", median(candidates[0].times) / median(candidates[1].times));
    std::printf("bridge / bare rate, message path: %.2f\n", median(candidates[2].times) / median(candidates[3].times));
    std::printf("query / bare rate, scheme path: %.2f\n", median(candidates[0].times) / median(candidates[4].times));
    std::printf(
        "requests alone / bare rate, scheme path: %.2f\n", median(candidates[0].times) / median(candidates[5].times));
    std::printf("bridge / bare XMLHttpRequest rate, scheme path: %.2f\n",
        median(candidates[6].times) / median(candidates[1].times));
    std::printf(
        "messages alone / bare rate, message path: %.2f\n", median(candidates[2].times) / median(candidates[7].times));

    constexpr int transfers = 20;
    std::vector<double> transfer_times;
    for (int round = 0; round < rounds; ++round) {
        auto ms = bridge_page(bench::channel_transfer_js(), transfers);
        if (!ms) {
            std::fprintf(stderr, "bridge_roundtrip: the channel transfer page failed\n");
            return 1;
        }
        transfer_times.push_back(*ms);
    }
    double seconds = median(transfer_times) / 1000;
    std::printf("channel transfer, %d x 1 MiB: %.1f ms, %.1f MB/s\n", transfers, seconds * 1000,
        transfers * 1048576.0 / 1e6 / seconds);
    return 0;
}
