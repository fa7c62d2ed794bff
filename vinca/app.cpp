/*
 * Owns the running application. Builder hands App the platform, plug-ins, setup step and optional
 * certificate. run assembles them (the platform first, then the local scheme, then each plug-in in
 * order), hands control to the platform's run loop and tears everything down in release. Windows
 * live in m_windows keyed by label, and a mutex-guarded label set answers lookups. WebviewWindow
 * holds only a label and the App, and each of its actions is posted to the main thread and finds
 * its window there.
 */
#include "vinca/app.hpp"

#include "vinca/local_scheme.hpp"

namespace vinca {

App::App(Context context, std::unique_ptr<Platform> platform, std::vector<std::unique_ptr<Plugin>> plugins,
    SetupStep setup, std::optional<TrustedCertificate> trusted_certificate)
    : m_context(std::move(context))
    , m_platform(std::move(platform))
    , m_plugins(std::move(plugins))
    , m_setup(std::move(setup))
    , m_trusted_certificate(std::move(trusted_certificate))
{
}

App::~App()
{
    // After run, release has already emptied the plug-ins and resources, so this second call
    // repeats none of their exit or release steps.
    release();
}

Result<void, RunError> App::run()
{
    if (auto assembled = assemble(); !assembled) {
        // A failed assembly still tears down, so plug-ins get on_exit and managed resources are
        // released before the error returns.
        release();
        return RunError{RunError::Stage::Build, assembled.error()};
    }

    // The setup step runs inside the platform's run callback; a failing step is recorded and the
    // loop asked to quit, and the error is reported once run returns.
    m_platform->run([this] {
        // The step's state is freed as soon as it has run.
        SetupStep setup = std::exchange(m_setup, nullptr);
        if (!setup)
            return;
        if (auto result = setup(*this); !result) {
            m_setup_error = result.error();
            m_platform->quit();
        }
    });

    release();
    if (m_setup_error)
        return RunError{RunError::Stage::Setup, *m_setup_error};
    return {};
}

Result<void> App::assemble()
{
    if (auto initialized = m_platform->initialize({m_context.config.identity.identifier, m_trusted_certificate});
        !initialized)
        return initialized;

    m_platform->register_scheme(std::string(local_scheme),
        [this](const SchemeRequest& request) { return serve_local_scheme(m_context.assets, request); });

    for (auto& plugin : m_plugins) {
        // A plug-in without an entry in the config gets null JSON settings; the first plug-in that
        // fails to initialise stops assembly, with its name put before the message.
        const nlohmann::json& settings = m_context.config.plugin_settings.contains(plugin->name())
            ? m_context.config.plugin_settings.at(plugin->name())
            : nlohmann::json();
        if (auto initialized = plugin->initialize(*this, settings); !initialized)
            return Error{"plug-in " + std::string(plugin->name()) + ": " + initialized.error().message};
    }
    return {};
}

Result<WebviewWindow> App::create_window(WindowSpec spec)
{
    if (m_windows.contains(spec.label))
        return Error{"a window labelled \"" + spec.label + "\" already exists"};
    // An app-relative address is rewritten under the local scheme's base, so it loads through the
    // scheme handler registered in assemble.
    if (spec.url.kind == WebviewUrl::Kind::App)
        spec.url = WebviewUrl::external(std::string(local_scheme_base) + spec.url.address);
    if (spec.icon.rgba.empty())
        spec.icon = m_context.default_window_icon;

    auto native = m_platform->create_window(spec);
    if (!native)
        return native.error();

    std::string label = spec.label;
    // The backend's destroy report comes back to on_window_destroyed with this label.
    native.value()->on_destroyed = [this, label] { on_window_destroyed(label); };
    m_windows.emplace(label, std::move(native.value()));
    {
        // m_labels mirrors the window labels behind its own mutex, and it is what
        // get_webview_window reads.
        std::lock_guard lock(m_labels_mutex);
        m_labels.insert(label);
    }
    return WebviewWindow(*this, label);
}

std::optional<WebviewWindow> App::get_webview_window(std::string_view label)
{
    std::lock_guard lock(m_labels_mutex);
    if (!m_labels.contains(label))
        return std::nullopt;
    return WebviewWindow(*this, std::string(label));
}

void App::run_on_main_thread(std::function<void()> work)
{
    m_platform->post_to_main(std::move(work));
}

void App::manage_resource(std::function<void()> release)
{
    m_resources.push_back(std::move(release));
}

void App::with_native_window(const std::string& label, std::function<void(NativeWindow&)> work)
{
    // The window is looked up only when the posted work runs, so an action for a window closed in
    // between is dropped silently.
    run_on_main_thread([this, label, work = std::move(work)] {
        if (auto window = m_windows.find(label); window != m_windows.end())
            work(*window->second);
    });
}

void App::on_window_destroyed(const std::string& label)
{
    {
        std::lock_guard lock(m_labels_mutex);
        m_labels.erase(label);
    }
    // The backend reports from inside the window's own teardown, so the
    // handle is dropped once that has returned.
    m_platform->post_to_main([this, label] {
        m_windows.erase(label);
        // Closing the last window ends the run loop.
        if (m_windows.empty())
            m_platform->quit();
    });
}

void App::release()
{
    // Hooks are cleared first so windows destroyed here post no on_window_destroyed work back into
    // the App.
    for (auto& [label, window] : m_windows)
        window->on_destroyed = nullptr;
    m_windows.clear();
    {
        std::lock_guard lock(m_labels_mutex);
        m_labels.clear();
    }
    // Plug-ins exit and resources are released in reverse order of registration.
    for (auto plugin = m_plugins.rbegin(); plugin != m_plugins.rend(); ++plugin)
        (*plugin)->on_exit(*this);
    for (auto resource = m_resources.rbegin(); resource != m_resources.rend(); ++resource)
        (*resource)();
    m_resources.clear();
    // Tasks on the runtime may still use the plug-ins that queued them.
    m_runtime.shutdown();
    m_plugins.clear();
}

void WebviewWindow::unminimize() const
{
    m_app->with_native_window(m_label, [](NativeWindow& window) { window.unminimize(); });
}

void WebviewWindow::set_focus() const
{
    m_app->with_native_window(m_label, [](NativeWindow& window) { window.set_focus(); });
}

void WebviewWindow::close() const
{
    m_app->with_native_window(m_label, [](NativeWindow& window) { window.close(); });
}

Builder& Builder::plugin(std::unique_ptr<Plugin> plugin)
{
    m_plugins.push_back(std::move(plugin));
    return *this;
}

Builder& Builder::setup(SetupStep step)
{
    m_setup = std::move(step);
    return *this;
}

Builder& Builder::trust_certificate(TrustedCertificate certificate)
{
    m_trusted_certificate = std::move(certificate);
    return *this;
}

Result<void, RunError> Builder::run(Context context)
{
    return run(std::move(context), make_default_platform());
}

Result<void, RunError> Builder::run(Context context, std::unique_ptr<Platform> platform)
{
    // The builder's plug-ins, setup step and certificate are moved into the App, so a second run
    // on the same builder starts without them.
    App app(std::move(context), std::move(platform), std::move(m_plugins), std::move(m_setup),
        std::move(m_trusted_certificate));
    return app.run();
}

} // namespace vinca
