#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vinca/channel_hub.hpp"
#include "vinca/context.hpp"
#include "vinca/event.hpp"
#include "vinca/event_listeners.hpp"
#include "vinca/menu.hpp"
#include "vinca/menu_node.hpp"
#include "vinca/resource_table.hpp"
#include "vinca/result.hpp"
#include "vinca/runtime.hpp"
#include "vinca/tray_icon.hpp"
#include "vinca/webview_window.hpp"
#include "vinca/window_options.hpp"

namespace vinca {

class NativeWindow;
class Platform;
class Plugin;

// What plug-ins, command handlers and the setup step reach the running
// application through. The application implements it; tests give plug-ins a
// stand-in.
class AppHandle {
public:
    virtual ~AppHandle() = default;

    // The context as built. Its permission set moves into the bridge when the
    // application is assembled; from then on the bridge alone checks calls.
    virtual const Context& context() const = 0;
    virtual Runtime& runtime() = 0;

    // Creates a window with its web view. The framework's scripts run ahead of
    // the window_options's own. Main thread only.
    virtual Result<WebviewWindow> create_window(WindowOptions window_options) = 0;

    // Finds a window by label; safe from any thread.
    virtual std::optional<WebviewWindow> get_webview_window(std::string_view label) = 0;

    // A plug-in by the name pages call it by; null when there is none.
    virtual Plugin* plugin(std::string_view name) const = 0;

    // Queues work for the main thread; safe from any thread.
    virtual void run_on_main_thread(std::function<void()> work) = 0;

    // Registers a release function, called on the main thread after the event
    // loop has ended, in the reverse order of registration.
    virtual void manage_resource(std::function<void()> release) = 0;

    // Adds a hook that receives every framework event, on the main thread.
    virtual void on_event(EventHook hook) = 0;
    // Main thread: hands the event to the hooks and to the page listeners
    // whose target it reaches.
    virtual void emit(const Event& event) = 0;

    // The page listeners registered through the bridge. Main thread only.
    virtual EventListeners& event_listeners() = 0;

    // The objects the pages of a webview created, released with its document.
    // Main thread only.
    virtual ResourceTable& resources(std::string_view webview_label) = 0;

    // Delivers page channels' messages; safe from any thread.
    virtual std::shared_ptr<ChannelHub> channel_hub() = 0;

    // A new copy of the framework's default menu, with fresh identifiers.
    virtual Menu make_default_menu() const = 0;

    // Sets the live application menu every window shows unless it has a
    // menu of its own; null returns to the installed menu. Main thread only.
    virtual void set_application_menu(std::shared_ptr<MenuNode> menu) = 0;

    // Runs work on the named window on the main thread, if it still exists.
    virtual void with_native_window(const std::string& label, std::function<void(NativeWindow&)> work) = 0;

    // The named window, for work already on the main thread; null when there
    // is none. The pointer is good until control returns to the event loop.
    virtual NativeWindow* native_window(std::string_view label) = 0;

    // Puts an icon in the system's tray for a page of the window: standard
    // items of its menu act on that window. Main thread only.
    virtual Result<std::unique_ptr<TrayIcon>> create_tray_icon(
        const TrayIconOptions& options, const std::string& window_label)
        = 0;

    // The labels of the open windows, in label order; safe from any thread.
    virtual std::vector<std::string> window_labels() = 0;

    // The backend, for the system-wide queries (monitors, the pointer). Main
    // thread only.
    virtual const Platform& platform() const = 0;
};

} // namespace vinca
