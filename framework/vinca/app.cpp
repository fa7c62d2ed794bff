/*
 * Runs the application. run assembles the backend, the call receiver, the custom schemes, the
 * plug-ins and the page scripts. It then hands the platform's event loop a callback that runs the
 * client's setup step, and it releases everything once the loop returns. Windows live in m_windows
 * and are touched on the main thread, while m_labels mirrors their labels under a mutex for other
 * threads. Native window callbacks are wired back into the App, which turns them into events, menu
 * actions, navigation decisions and calls for the receiver. When the last window is erased, the
 * loop quits.
 */
#include "vinca/app.hpp"

#include "vinca/channel_fetch_plugin.hpp"
#include "vinca/default_menu.hpp"
#include "vinca/ipc_request.hpp"
#include "vinca/local_scheme.hpp"
#include "vinca/url.hpp"
#include "vinca/window_events.hpp"

namespace vinca {

// The listeners reach pages by running script in the labelled window. The channel fetch plug-in is
// appended after the client's plug-ins, so it is initialized last and is told of exit first.
App::App(Context context, std::unique_ptr<Platform> platform, std::vector<std::unique_ptr<Plugin>> plugins,
    SetupStep setup, std::optional<TrustedCertificate> trusted_certificate)
    : m_context(std::move(context))
    , m_platform(std::move(platform))
    , m_plugins(std::move(plugins))
    , m_setup(std::move(setup))
    , m_trusted_certificate(std::move(trusted_certificate))
    , m_event_listeners([this](const std::string& label, const std::string& script) { run_script(label, script); })
    , m_channel_hub(std::make_shared<ChannelHub>(*this))
{
    m_plugins.push_back(std::make_unique<ChannelFetchPlugin>());
}

App::~App()
{
    release();
}

Result<void, RunError> App::run()
{
    // A failed assembly still releases whatever it had already set up before the error is
    // returned.
    if (auto assembled = assemble(); !assembled) {
        release();
        return RunError{RunError::Stage::Build, assembled.error()};
    }

    m_platform->run([this] {
        // The step's state is freed as soon as it has run.
        SetupStep setup = std::exchange(m_setup, nullptr);
        if (!setup)
            return;
        if (auto result = setup(*this); !result) {
            // The error is kept until the loop has returned, because run can only report it after
            // platform->run comes back.
            m_setup_error = result.error();
            m_platform->quit();
        }
    });

    // Releasing here, and not only in the destructor, frees the windows and plug-ins before run
    // reports its outcome. The destructor's second call then finds the windows, plug-ins and
    // release callbacks already cleared.
    release();
    if (m_setup_error)
        return RunError{RunError::Stage::Setup, *m_setup_error};
    return {};
}

Result<void> App::assemble()
{
    const Identity& identity = m_context.config.identity;
    // The order of steps matters. The platform is initialized first. m_ipc exists before the
    // scheme handlers that call it are registered. The web engine starts only after the plug-ins
    // and bridge scripts are ready.
    if (auto initialized = m_platform->initialize({identity.product_name, identity.identifier, m_trusted_certificate});
        !initialized)
        return initialized;

    auto key = InvokeKey::generate();
    if (!key)
        return Error{"invoke key: " + key.error().message};
    auto local_base = Url::parse(local_scheme_base);
    if (!local_base)
        return Error{"local scheme address: " + local_base.error().message};
    // A front end given as an address, rather than a directory, is where local pages come from.
    std::optional<Url> frontend_url;
    // An http or https address sets frontend_url. A directory path either fails to parse or has
    // another scheme, and frontend_url stays empty.
    if (auto address = Url::parse(m_context.config.build.frontend_dist);
        address && (address.value().scheme == "http" || address.value().scheme == "https"))
        frontend_url = std::move(address).value();
    m_ipc = std::make_unique<IpcReceiver>(*this, key.value(), std::move(m_context.permissions),
        LocalOriginRules{std::move(local_base).value(), std::move(frontend_url), {}});

    // The menu is in place before any plug-in runs and before any window exists.
    if (auto installed = install_default_menu(); !installed)
        return installed;

    m_platform->register_scheme(
        std::string(local_scheme), {}, [this](const SchemeRequest& request, SchemeResponder respond) {
            respond(serve_local_scheme(m_context.assets, m_context.config.security, request));
        });
    // Secure, so that https pages may call it; cross-origin, so that they may
    // read the answers. A body is read only once its call's key matched.
    SchemeOptions ipc_options{.secure = true,
        .cors_enabled = true,
        .screen = [this](const SchemeRequest& head) { return m_ipc->screen_scheme_request(head); },
        .max_body_size = max_call_size};
    m_platform->register_scheme(
        std::string(ipc_scheme), std::move(ipc_options), [this](const SchemeRequest& request, SchemeResponder respond) {
            m_ipc->on_scheme_request(request, std::move(respond));
        });

    std::vector<std::string> plugin_scripts;
    for (auto& plugin : m_plugins) {
        // A plug-in with no entry in the settings gets a null JSON value.
        const nlohmann::json& settings = m_context.config.plugin_settings.contains(plugin->name())
            ? m_context.config.plugin_settings.at(plugin->name())
            : nlohmann::json();
        // Plug-ins initialize in list order. The first failure ends assembly, with the plug-in's
        // name prefixed.
        if (auto initialized = plugin->initialize(*this, settings); !initialized)
            return Error{"plug-in " + std::string(plugin->name()) + ": " + initialized.error().message};
        if (auto script = plugin->page_script())
            plugin_scripts.push_back(std::move(*script));
    }

    // create_window dereferences m_bridge_scripts, so windows can be made only after this step has
    // succeeded.
    VINCA_TRY(auto scripts,
        BridgeScripts::create({m_platform->engine_shim_script(), m_ipc->invoke_key(), m_context.config,
            std::move(plugin_scripts), m_context.global_bridge_scripts}));
    m_bridge_scripts = std::move(scripts);
    return m_platform->start_web_engine();
}

Menu App::make_default_menu() const
{
    return build_default_menu(DefaultMenuSource::from(m_context, m_platform->application_name()));
}

void App::set_application_menu(std::shared_ptr<MenuNode> menu)
{
    // The stored menu is handed by connect_window to windows created later. Existing windows get
    // it at once.
    m_application_menu = menu;
    for (const auto& [label, window] : m_windows)
        window->set_application_menu(menu);
}

Result<void> App::install_default_menu()
{
    if (auto installed = m_platform->set_application_menu(make_default_menu()); !installed)
        return Error{"cannot install the application menu: " + installed.error().message};
    return {};
}

Result<WebviewWindow> App::create_window(WindowOptions window_options)
{
    // Labels are unique, so a duplicate is refused before anything native is made.
    if (m_windows.contains(window_options.label))
        return Error{"a window labelled \"" + window_options.label + "\" already exists"};
    if (window_options.url.kind == WebviewUrl::Kind::App)
        window_options.url = WebviewUrl::external(std::string(local_scheme_base) + window_options.url.address);
    if (window_options.icon.rgba.empty())
        window_options.icon = m_context.default_window_icon;
    VINCA_TRY(auto scripts,
        m_bridge_scripts->for_webview(
            window_options.label, window_options.label, std::move(window_options.init_scripts)));
    window_options.init_scripts = std::move(scripts);

    VINCA_TRY(auto native, m_platform->create_window(window_options));

    std::string label = window_options.label;
    // Callbacks are wired before the window is stored, and m_labels is updated last. Other threads
    // therefore see the label only once m_windows holds the window.
    connect_window(*native, label);
    m_windows.emplace(label, std::move(native));
    {
        std::lock_guard lock(m_labels_mutex);
        m_labels.insert(label);
    }
    return WebviewWindow(*this, label);
}

Plugin* App::plugin(std::string_view name) const
{
    for (const auto& plugin : m_plugins) {
        if (plugin->name() == name)
            return plugin.get();
    }
    return nullptr;
}

std::optional<WebviewWindow> App::get_webview_window(std::string_view label)
{
    // Only m_labels is read, under its mutex, so this can be called off the main thread. The
    // window may still be gone by the time the handle is used.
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
    // The lookup happens when the posted work runs. If the window was destroyed in between, work
    // is never called.
    run_on_main_thread([this, label, work = std::move(work)] {
        if (auto window = m_windows.find(label); window != m_windows.end())
            work(*window->second);
    });
}

NativeWindow* App::native_window(std::string_view label)
{
    // This is a direct lookup in m_windows, which belongs to the main thread. An unknown label
    // gives nullptr.
    auto window = m_windows.find(label);
    return window == m_windows.end() ? nullptr : window->second.get();
}

Result<std::unique_ptr<TrayIcon>> App::create_tray_icon(const TrayIconOptions& options, const std::string& window_label)
{
    VINCA_TRY(auto icon, m_platform->create_tray_icon(options));
    // Standard items chosen from the tray act on the window named by window_label.
    icon->on_menu_item = [this, window_label](const PredefinedItem& item) { activate_menu_item(item, window_label); };
    return icon;
}

std::vector<std::string> App::window_labels()
{
    std::lock_guard lock(m_labels_mutex);
    return {m_labels.begin(), m_labels.end()};
}

void App::connect_window(NativeWindow& window, const std::string& label)
{
    // Every callback holds this as a raw pointer, so the App must outlive the window. release
    // clears several of them before the windows are freed.
    window.on_destroyed = [this, label] {
        // The destroyed event goes out before the label's bookkeeping is dropped.
        emit(destroyed_event(label));
        on_window_destroyed(label);
    };
    window.on_resized = [this, label](PhysicalSize size) { emit(resized_event(label, size)); };
    window.on_moved = [this, label](PhysicalPosition position) { emit(moved_event(label, position)); };
    window.on_focus_changed = [this, label](bool focused) { emit(focus_event(label, focused)); };
    window.on_scale_changed = [this, label](double scale_factor, PhysicalSize size) {
        emit(scale_changed_event(label, scale_factor, size));
    };
    window.on_theme_changed = [this, label](Theme theme) { emit(theme_changed_event(label, theme)); };
    window.on_close_requested = [this, label] { emit(close_requested_event(label)); };
    window.on_document_replaced = [this, label] { on_document_replaced(label); };
    if (m_application_menu)
        window.set_application_menu(m_application_menu);
    window.on_menu_item = [this, label](const PredefinedItem& item) { activate_menu_item(item, label); };
    window.on_navigation
        = [this, label](const NavigationRequest& navigation) { return allow_navigation(label, navigation); };
    window.on_file_drag = [this, label](const FileDrag& drag) { emit(file_drag_event(drag, label)); };
    window.on_ipc_message
        = [this, label](std::string_view message, std::string_view committed_url, MessageReply reply) {
              // The committed URL lets the receiver judge the call by the document that sent it.
              m_ipc->on_message(label, committed_url, message, std::move(reply));
          };
}

namespace {

// The editing command of an Edit item; only called for those six items.
EditingCommand editing_command(PredefinedKind kind)
{
    switch (kind) {
    case PredefinedKind::Undo:
        return EditingCommand::Undo;
    case PredefinedKind::Redo:
        return EditingCommand::Redo;
    case PredefinedKind::Cut:
        return EditingCommand::Cut;
    case PredefinedKind::Paste:
        return EditingCommand::Paste;
    case PredefinedKind::SelectAll:
        return EditingCommand::SelectAll;
    default:
        return EditingCommand::Copy;
    }
}

} // namespace

// Standard items carry out their system action directly; they raise no menu
// event for the application.
void App::activate_menu_item(const PredefinedItem& item, const std::string& label)
{
    // Items that act on one window do nothing if that window is already gone.
    auto on_window = [&](auto action) {
        if (auto window = m_windows.find(label); window != m_windows.end())
            action(*window->second);
    };
    switch (item.kind) {
    case PredefinedKind::About:
        m_platform->show_about(item.about.value_or(AboutMetadata{}));
        break;
    case PredefinedKind::Hide:
        // Hide minimizes every window of the application.
        for (auto& [other_label, window] : m_windows)
            window->minimize();
        break;
    case PredefinedKind::HideOthers:
        m_platform->hide_other_applications();
        break;
    case PredefinedKind::Quit:
        m_platform->quit();
        break;
    case PredefinedKind::CloseWindow:
        on_window([](NativeWindow& window) { window.close(); });
        break;
    case PredefinedKind::Minimize:
        on_window([](NativeWindow& window) { window.minimize(); });
        break;
    case PredefinedKind::Zoom:
        on_window([](NativeWindow& window) { window.toggle_maximize(); });
        break;
    case PredefinedKind::ToggleFullScreen:
        on_window([](NativeWindow& window) { window.toggle_fullscreen(); });
        break;
    case PredefinedKind::Undo:
    case PredefinedKind::Redo:
    case PredefinedKind::Cut:
    case PredefinedKind::Copy:
    case PredefinedKind::Paste:
    case PredefinedKind::SelectAll:
        on_window(
            [command = editing_command(item.kind)](NativeWindow& window) { window.run_editing_command(command); });
        break;
    case PredefinedKind::Services:
    // These kinds have no action here.
    case PredefinedKind::Separator:
        break;
    }
}

// Every plug-in is asked; an address that cannot be parsed is allowed, as
// the engine will judge it itself.
bool App::allow_navigation(const std::string& label, const NavigationRequest& navigation)
{
    auto url = Url::parse(navigation.target);
    if (!url)
        return true;
    // Local pages are the application's own: no remote document, and no
    // server's redirect, may bring the window there. The first load, before
    // any document, comes from the application.
    if (url.value().scheme == local_scheme
        && (navigation.is_redirect
            || (!navigation.committed_url.empty()
                && m_ipc->origin_of(navigation.committed_url).kind != PageOrigin::Kind::Local)))
        return false;
    // Plug-ins are asked in order. The first refusal returns at once, so later plug-ins are not
    // consulted.
    WebviewWindow window(*this, label);
    for (auto& plugin : m_plugins) {
        if (!plugin->on_navigation(window, url.value()))
            return false;
    }
    return true;
}

void App::on_event(EventHook hook)
{
    m_event_hooks.push_back(std::move(hook));
}

void App::emit(const Event& event)
{
    // Native hooks see the event before page listeners receive it.
    for (const EventHook& hook : m_event_hooks)
        hook(event);
    m_event_listeners.deliver(event);
}

ResourceTable& App::resources(std::string_view webview_label)
{
    // An unknown label gets an empty table created on demand, so this lookup never fails.
    auto table = m_resource_tables.find(webview_label);
    if (table == m_resource_tables.end())
        table = m_resource_tables.try_emplace(std::string(webview_label)).first;
    return table->second;
}

void App::run_script(const std::string& label, const std::string& script)
{
    // Script for a label that has no window is dropped.
    if (auto window = m_windows.find(label); window != m_windows.end())
        window->second->evaluate_script(script);
}

// What the old document made is released with it: its page objects, its
// listeners and the channel messages it never fetched.
void App::on_document_replaced(const std::string& label)
{
    if (auto table = m_resource_tables.find(label); table != m_resource_tables.end())
        table->second.clear();
    m_event_listeners.forget(label);
    m_channel_hub->document_replaced(label);
}

void App::on_window_destroyed(const std::string& label)
{
    {
        std::lock_guard lock(m_labels_mutex);
        m_labels.erase(label);
    }
    // The backend reports from inside the window's own teardown, so the
    // handle is dropped once that has returned.
    m_event_listeners.forget(label);
    m_channel_hub->webview_destroyed(label);
    m_platform->post_to_main([this, label] {
        // Native objects of its pages (menus, tray icons) go before the window.
        m_resource_tables.erase(label);
        // When the last window is erased, the loop quits, and that lets run proceed to release.
        m_windows.erase(label);
        if (m_windows.empty())
            m_platform->quit();
    });
}

void App::release()
{
    m_channel_hub->detach();
    m_resource_tables.clear();
    // The callbacks are cleared first, so whatever a window reports while it is freed below no
    // longer reaches on_window_destroyed, on_document_replaced or the receiver.
    for (auto& [label, window] : m_windows) {
        window->on_destroyed = nullptr;
        window->on_document_replaced = nullptr;
        window->on_ipc_message = nullptr;
    }
    m_windows.clear();
    m_application_menu.reset();
    {
        std::lock_guard lock(m_labels_mutex);
        m_labels.clear();
    }
    // Plug-ins learn of exit in reverse list order. The managed release callbacks then run newest
    // first, and both happen before the runtime stops.
    for (auto plugin = m_plugins.rbegin(); plugin != m_plugins.rend(); ++plugin)
        (*plugin)->on_exit(*this);
    for (auto resource = m_resources.rbegin(); resource != m_resources.rend(); ++resource)
        (*resource)();
    // Clearing the list means a second release, such as the one from the destructor after run,
    // runs no callback twice.
    m_resources.clear();
    // Tasks on the runtime may still use the plug-ins that queued them.
    m_runtime.shutdown();
    m_plugins.clear();
}

} // namespace vinca
