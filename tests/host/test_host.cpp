// A small host for testing the vinca framework in a real engine: one window
// with a chosen label and address, and extra initialization scripts. It
// carries the client's context and the test plug-in (tests/host/test_plugins.hpp),
// whose commands it grants to the local pages of window "main".
//
//   vinca_test_host --label L (--app PATH | --external URL)
//                   [--script FILE]... [--bridge-script FILE]... [--trust HOST PEM] [--print-events]
//                   [--csp POLICY] [--recording-opener] [--opener-launcher PROGRAM]
//                   [--open-url-everywhere] [--pinch]
//
// --bridge-script adds a script to the bridge's private world, after the
// framework's own there: tests use it to make the ipc scheme fail, as an
// engine that refuses it would.
// --recording-opener stands in for the opener: it prints each call's
// arguments on standard output. --open-url-everywhere admits its open_url
// from every page of window "main", the stand-in site's included.
//
// --opener-launcher registers the real opener with PROGRAM in place of the
// desktop's launchers.
// --print-events writes every framework event to standard output, one JSON
// object per line.
// --pinch keeps pinching on the touchpad from the moment the window is there.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "builtin/builtin_plugins.hpp"
#include "opener/opener_plugin.hpp"
#include "config/app_context.hpp"
#include "tests/host/pinch_input.hpp"
#include "tests/host/test_plugins.hpp"
#include "vinca/builder.hpp"

namespace {

int usage()
{
    std::fprintf(stderr,
        "usage: vinca_test_host --label L (--app PATH | --external URL) [--script FILE]... [--bridge-script FILE]... "
        "[--trust HOST PEM] [--print-events] [--csp POLICY] [--recording-opener] [--opener-launcher PROGRAM] "
        "[--open-url-everywhere] [--pinch]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    vinca::WindowOptions window_options{.label = "main", .title = "vinca test host", .inner_size = {800, 600}};
    vinca::Builder builder;
    bool print_events = false;
    builder.plugin(vinca::testing::make_test_plugin());
    std::optional<std::string> policy;
    bool open_url_everywhere = false;
    bool pinch = false;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        bool has_value = i + 1 < args.size();
        if (args[i] == "--label" && has_value) {
            window_options.label = args[++i];
        } else if (args[i] == "--app" && has_value) {
            window_options.url = vinca::WebviewUrl::app(args[++i]);
        } else if (args[i] == "--external" && has_value) {
            window_options.url = vinca::WebviewUrl::external(args[++i]);
        } else if ((args[i] == "--script" || args[i] == "--bridge-script") && has_value) {
            auto world = args[i] == "--script" ? vinca::ScriptWorld::Page : vinca::ScriptWorld::Bridge;
            std::ifstream file(args[++i]);
            if (!file) {
                std::fprintf(stderr, "vinca_test_host: cannot read %s\n", args[i].c_str());
                return 2;
            }
            window_options.init_scripts.push_back(
                {std::string(std::istreambuf_iterator<char>(file), {}), vinca::FrameScope::MainFrameOnly, world});
        } else if (args[i] == "--print-events") {
            print_events = true;
        } else if (args[i] == "--csp" && has_value) {
            policy = args[++i];
        } else if (args[i] == "--recording-opener") {
            builder.plugin(vinca::testing::make_recording_opener());
        } else if (args[i] == "--open-url-everywhere") {
            open_url_everywhere = true;
        } else if (args[i] == "--pinch") {
            pinch = true;
        } else if (args[i] == "--opener-launcher" && has_value) {
            builder.plugin(std::make_unique<vinca::opener::OpenerPlugin>(
                vinca::opener::Launcher::free_desktop(args[i + 1], args[i + 1])));
            ++i;
        } else if (args[i] == "--trust" && i + 2 < args.size()) {
            builder.trust_certificate({args[i + 1], args[i + 2]});
            i += 2;
        } else {
            return usage();
        }
    }

    auto context = lumora::config::build_context(lumora::config::embedded_assets());
    if (!context) {
        std::fprintf(stderr, "vinca_test_host: %s\n", context.error().message.c_str());
        return 1;
    }
    context.value().config.security.content_security_policy = policy;
    vinca::testing::grant_test_commands(context.value().permissions);
    if (open_url_everywhere)
        vinca::testing::grant_open_url_everywhere(context.value().permissions);
    builder.plugins(vinca::builtin::make_builtin_plugins());
    builder.setup([window_options, print_events, pinch](vinca::AppHandle& app) -> vinca::Result<void> {
        if (print_events) {
            app.on_event([](const vinca::Event& event) {
                nlohmann::json line
                    = {{"event", event.name}, {"window", event.window_label}, {"payload", event.payload}};
                std::printf("%s\n", line.dump().c_str());
                std::fflush(stdout);
            });
        }
        if (auto window = app.create_window(window_options); !window)
            return window.error();
        if (pinch)
            vinca::testing::start_synthetic_pinches();
        return {};
    });
    auto outcome = builder.run(std::move(context).value());
    if (!outcome) {
        std::fprintf(stderr, "vinca_test_host: %s\n", outcome.error().error.message.c_str());
        return 1;
    }
    return 0;
}
