// The client once the launch has claimed the instance (src/launcher.cpp): the
// application with its plug-ins, the setup step that opens window "main", and
// the event loop.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "builtin/builtin_plugins.hpp"
#include "config/app_context.hpp"
#include "opener/opener_plugin.hpp"
#include "lumora/build_settings.hpp"
#include "page/page_texts.hpp"
#include "shell/single_instance.hpp"
#include "src/client_entry.hpp"
#include "src/fatal.hpp"
#include "src/main_window.hpp"
#include "vinca/builder.hpp"
#include "vinca/context_thread.hpp"

#ifdef LUMORA_TEST_CERT
#include "vinca/url.hpp"
#endif

namespace {

// A later launch was handed over to this instance: the user wants the window
// back. Its arguments and working directory mean nothing to this client.
void bring_main_window_forward(vinca::AppHandle& app, std::vector<std::string>, std::string)
{
    auto window = app.get_webview_window("main");
    if (!window)
        return;
    // Focus is asked for second: a window that is still minimised does not take it.
    window->unminimize();
    window->set_focus();
}

// Runs the client. A failure comes back as the message the process ends with,
// once everything the run took has been released: the instance's socket and
// lock above all, which the next launch must not find.
std::optional<std::string> run(lumora::shell::LaunchClaim claim)
{
    using namespace lumora;

    std::string style_delivery_script = page::style_delivery_script(page::lock_css());

    vinca::Builder builder;
    builder.plugin(std::make_unique<shell::SingleInstance>(bring_main_window_forward, std::move(claim)));
    auto launcher = vinca::opener::Launcher::for_this_platform();
    if (!launcher)
        return "Lumora桌面客户端启动失败: " + launcher.error().message;
    builder.plugin(std::make_unique<vinca::opener::OpenerPlugin>(std::move(launcher).value()));
    builder.plugins(vinca::builtin::make_builtin_plugins());
    builder.setup([state = SetupState{std::move(style_delivery_script), page::lock_js()}](
                      vinca::AppHandle& app) { return open_main_window(app, state); });
#ifdef LUMORA_TEST_CERT
    if (auto site = vinca::Url::parse(build_settings::site_url))
        builder.trust_certificate({site.value().host, LUMORA_TEST_CERT});
#endif

    auto context = vinca::build_context_on_thread([] { return config::build_context(config::embedded_assets()); });
    if (!context) {
        if (context.error().kind == vinca::ContextThreadError::Kind::ThreadNotCreated)
            return "unable to create thread with 8MiB stack: " + context.error().error.message;
        return "the generated Vinca `Context` panicked during creation";
    }

    auto outcome = builder.run(std::move(context).value());
    if (!outcome) {
        const vinca::RunError& failure = outcome.error();
        if (failure.stage == vinca::RunError::Stage::Setup && failure.error.message.starts_with(bad_site_address))
            return failure.error.message;
        if (failure.stage == vinca::RunError::Stage::Setup)
            return "Failed to setup app: error encountered during setup hook: " + failure.error.message;
        return "Lumora桌面客户端启动失败: " + failure.error.message;
    }
    return std::nullopt;
}

} // namespace

int lumora_run_client(lumora::shell::LaunchClaim* claim)
{
    if (auto failure = run(std::move(*claim)))
        lumora::fatal(*failure);
    return 0;
}
