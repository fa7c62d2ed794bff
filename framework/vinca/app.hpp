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

#include "vinca/app_handle.hpp"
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
using SetupStep = std::function<Result<void>(AppHandle&)>;

// Why a run ended early.
struct RunError {
    enum class Stage { Build, Setup };
    Stage stage;
    Error error;
};

// The running application: owns the context, the backend, the plug-ins and the
// windows for the life of the process.
class App final : public AppHandle {
public:
    App(Context context, std::unique_ptr<Platform> platform, std::vector<std::unique_ptr<Plugin>> plugins,
        SetupStep setup, std::optional<TrustedCertificate> trusted_certificate);
    ~App();

    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Assembles the application, runs the event loop until the last window is
    // gone, then releases the resources.
    Result<void, RunError> run();

    const Context& context() const override { return m_context; }
    Runtime& runtime() override { return m_runtime; }
    Result<WebviewWindow> create_window(WindowOptions window_options) override;
    std::optional<WebviewWindow> get_webview_window(std::string_view label) override;
    Plugin* plugin(std::string_view name) const override;
    void run_on_main_thread(std::function<void()> work) override;
    void manage_resource(std::function<void()> release) override;
    void on_event(EventHook hook) override;
    void emit(const Event& event) override;
    EventListeners& event_listeners() override { return m_event_listeners; }
    ResourceTable& resources(std::string_view webview_label) override;
    std::shared_ptr<ChannelHub> channel_hub() override { return m_channel_hub; }
    Menu make_default_menu() const override;
    void set_application_menu(std::shared_ptr<MenuNode> menu) override;
    void with_native_window(const std::string& label, std::function<void(NativeWindow&)> work) override;
    NativeWindow* native_window(std::string_view label) override;
    Result<std::unique_ptr<TrayIcon>> create_tray_icon(
        const TrayIconOptions& options, const std::string& window_label) override;
    std::vector<std::string> window_labels() override;
    const Platform& platform() const override { return *m_platform; }

private:
    Result<void> assemble();
    Result<void> install_default_menu();
    void connect_window(NativeWindow& window, const std::string& label);
    void activate_menu_item(const PredefinedItem& item, const std::string& label);
    bool allow_navigation(const std::string& label, const NavigationRequest& navigation);
    void on_window_destroyed(const std::string& label);
    void on_document_replaced(const std::string& label);
    void run_script(const std::string& label, const std::string& script);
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
    EventListeners m_event_listeners;
    std::map<std::string, ResourceTable, std::less<>> m_resource_tables; // by webview label, main thread only
    std::shared_ptr<ChannelHub> m_channel_hub;
    std::shared_ptr<MenuNode> m_application_menu; // a page's live menu in place of the installed one
};

} // namespace vinca
