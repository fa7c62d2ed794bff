#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "vinca/context.hpp"
#include "vinca/event.hpp"
#include "vinca/ipc_receiver.hpp"
#include "vinca/platform.hpp"
#include "vinca/plugin.hpp"
#include "vinca/result.hpp"
#include "vinca/runtime.hpp"
#include "vinca/bridge_scripts.hpp"
#include "vinca/webview_window.hpp"
#include "vinca/window_options.hpp"

namespace vinca {

class App;

// The client's setup step: called once on the main thread when the event loop
// is ready. An error ends the run.
using SetupStep = std::function<Result<void>(App&)>;

// Why a run ended early.
struct RunError {
    enum class Stage { Build, Setup };
    Stage stage;
    Error error;
};

// The running application: owns the context, the backend, the plug-ins and the
// windows for the life of the process.
class App {
public:
    App(Context context, std::unique_ptr<Platform> platform, std::vector<std::unique_ptr<Plugin>> plugins,
        SetupStep setup, std::optional<TrustedCertificate> trusted_certificate);
    ~App();

    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Assembles the application, runs the event loop until the last window is
    // gone, then releases the resources.
    Result<void, RunError> run();

    // The context as built. Its permission set moves into the bridge when the
    // application is assembled; from then on the bridge alone checks calls.
    const Context& context() const { return m_context; }
    Runtime& runtime() { return m_runtime; }

    // Creates a window with its web view. The framework's scripts run ahead of
    // the window_options's own. Main thread only.
    Result<WebviewWindow> create_window(WindowOptions window_options);

    // A plug-in by the name pages call it by; null when there is none.
    Plugin* plugin(std::string_view name) const;

    // Finds a window by label; safe from any thread.
    std::optional<WebviewWindow> get_webview_window(std::string_view label);

    // Queues work for the main thread; safe from any thread.
    void run_on_main_thread(std::function<void()> work);

    // Registers a release function, called on the main thread after the event
    // loop has ended, in the reverse order of registration.
    void manage_resource(std::function<void()> release);

    // Adds a hook that receives every framework event, on the main thread.
    void on_event(EventHook hook);
    void emit(const Event& event);

    // Runs work on the named window, on the main thread (used by WebviewWindow).
    void with_native_window(const std::string& label, std::function<void(NativeWindow&)> work);

private:
    Result<void> assemble();
    Result<void> install_default_menu();
    void connect_window(NativeWindow& window, const std::string& label);
    void activate_menu_item(const PredefinedItem& item, const std::string& label);
    bool allow_navigation(const std::string& label, const NavigationRequest& navigation);
    void on_window_destroyed(const std::string& label);
    void release();

    Context m_context;
    std::unique_ptr<Platform> m_platform;
    std::vector<std::unique_ptr<Plugin>> m_plugins;
    SetupStep m_setup;
    std::optional<TrustedCertificate> m_trusted_certificate;
    std::optional<Error> m_setup_error;
    std::unique_ptr<IpcReceiver> m_ipc;
    std::optional<BridgeScripts> m_bridge_scripts;
    Runtime m_runtime;

    std::map<std::string, std::unique_ptr<NativeWindow>, std::less<>> m_windows; // main thread only
    std::mutex m_labels_mutex;
    std::set<std::string, std::less<>> m_labels; // the same labels, readable from any thread

    std::vector<std::function<void()>> m_resources;
    std::vector<EventHook> m_event_hooks; // main thread only
};

// Collects what the client registers, then builds and runs the application.
class Builder {
public:
    // Plug-ins are initialised, and their page scripts run, in registration order.
    Builder& plugin(std::unique_ptr<Plugin> plugin);
    Builder& plugins(std::vector<std::unique_ptr<Plugin>> plugins);
    Builder& setup(SetupStep step);

    // Makes the web engine accept one certificate for one host. Test builds use
    // it to load a local HTTPS stand-in of the site.
    Builder& trust_certificate(TrustedCertificate certificate);

    // Builds the application on the default backend and runs it.
    Result<void, RunError> run(Context context);
    Result<void, RunError> run(Context context, std::unique_ptr<Platform> platform);

private:
    std::vector<std::unique_ptr<Plugin>> m_plugins;
    SetupStep m_setup;
    std::optional<TrustedCertificate> m_trusted_certificate;
};

} // namespace vinca
