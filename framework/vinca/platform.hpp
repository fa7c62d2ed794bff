#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vinca/host_answers.hpp"
#include "vinca/menu.hpp"
#include "vinca/menu_node.hpp"
#include "vinca/result.hpp"
#include "vinca/tray_icon.hpp"
#include "vinca/window_geometry.hpp"
#include "vinca/window_options.hpp"

namespace vinca {

struct TrustedCertificate {
    std::string host;
    std::string pem_path;
};

struct PlatformOptions {
    std::string application_name; // the name the system shows for the running program
    std::string identifier; // names the per-application data directories
    std::optional<TrustedCertificate> trusted_certificate;
};

struct SchemeRequest {
    std::string method;
    std::string uri;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string webview_label; // empty when the request comes from no webview of ours
    std::string committed_url; // the address of the document the requesting webview shows
    bool body_too_large = false; // the body was longer than the scheme's limit and was not read
};

struct SchemeResponse {
    int status = 200;
    std::string mime_type;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// Looks at a request's method, address and headers before its body is read:
// an answer ends the request there, unread.
using SchemeScreen = std::function<std::optional<SchemeResponse>(const SchemeRequest& head)>;

// How the engine treats a custom scheme. A secure scheme can be reached from
// https pages (it is no mixed content); a CORS-enabled one takes part in
// cross-origin requests. Bodies are read in pieces, without blocking the main
// thread, up to max_body_size bytes.
struct SchemeOptions {
    bool secure = false;
    bool cors_enabled = false;
    SchemeScreen screen;
    size_t max_body_size = 16 * 1024 * 1024;
};

// Finishes one scheme request. Call it at most once, from any thread; the
// backend finishes the engine's request on the main thread. Dropping it
// without a call leaves the page's request pending.
using SchemeResponder = std::function<void(SchemeResponse)>;

// Handles one request on a custom scheme. Runs on the main thread; it may
// answer at once or later, through the responder.
using SchemeHandler = std::function<void(const SchemeRequest&, SchemeResponder)>;

enum class EditingCommand { Undo, Redo, Cut, Copy, Paste, SelectAll };

// A navigation of the web view's top-level document or of one of its frames.
struct NavigationRequest {
    std::string target;
    std::string committed_url; // the address of the document the web view shows, empty before the first
    bool is_redirect = false; // a server's answer sent the navigation here
};

// Answers one message to the handler "ipc". Call it once, from any thread.
using MessageReply = std::function<void(std::string reply)>;

// Where a menu pops up, relative to the web view's top left corner.
struct PopupPoint {
    enum class Unit { Physical, Logical };
    double x = 0;
    double y = 0;
    Unit unit = Unit::Physical;
};

// One native window with its web view, as the backend keeps it. Every method
// runs on the main thread, and so does every callback.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    virtual void unminimize() = 0;
    virtual void set_focus() = 0;
    virtual void close() = 0;
    virtual void minimize() = 0;
    virtual void toggle_maximize() = 0;
    virtual void toggle_fullscreen() = 0;

    // Acts on the focused content of the web view, as the keyboard would.
    virtual void run_editing_command(EditingCommand command) = 0;

    // Runs a script in the web view's top-level document, not waiting for it.
    virtual void evaluate_script(const std::string& script) = 0;

    // What pages may ask about the window, in physical pixels. The web view's
    // rectangle is relative to the window's content area.
    virtual WindowState state() const = 0;
    virtual std::string title() const = 0;
    virtual Theme theme() const = 0;
    virtual WindowGeometry geometry() const = 0;
    virtual PhysicalRect webview_bounds() const = 0;
    virtual std::optional<Monitor> current_monitor() const = 0;
    // Live menus (see MenuNode), shown as they change. The window's menu bar
    // is its own menu when it has one, else the application's live menu when
    // one is set, else the installed application menu. Null clears a slot.
    virtual void set_window_menu(std::shared_ptr<MenuNode> menu) = 0;
    virtual void set_application_menu(std::shared_ptr<MenuNode> menu) = 0;

    // Shows the menu as a context menu at the point, or at the pointer.
    virtual void popup_menu(std::shared_ptr<MenuNode> menu, std::optional<PopupPoint> at) = 0;

    // Called once, on the main thread, when the window has been destroyed.
    std::function<void()> on_destroyed;

    // Changes the system made to the window, each reported once as it
    // happens. A close request is reported before the window closes.
    std::function<void(PhysicalSize inner_size)> on_resized;
    std::function<void(PhysicalPosition outer_position)> on_moved;
    std::function<void(bool focused)> on_focus_changed;
    std::function<void(double scale_factor, PhysicalSize inner_size)> on_scale_changed;
    std::function<void(Theme)> on_theme_changed;
    std::function<void()> on_close_requested;

    // A new top-level document has taken the web view's place (a load was
    // committed); the old document's page state is gone.
    std::function<void()> on_document_replaced;

    // A standard item of the window's menu was chosen, or its shortcut pressed.
    std::function<void(const PredefinedItem&)> on_menu_item;

    // A top-level or frame navigation: false cancels it.
    std::function<bool(const NavigationRequest& navigation)> on_navigation;

    // A step of a file drag over the web view, which the page never sees.
    std::function<void(const FileDrag&)> on_file_drag;

    // Called on the main thread with every text sent to the message handler
    // "ipc", the address of the document the web view shows, and the way to
    // answer it. Only the bridge's private world can reach the handler.
    std::function<void(std::string_view message, std::string_view committed_url, MessageReply reply)> on_ipc_message;
};

// What a backend implements. The framework decides; the backend carries out.
// Every method except post_to_main must be called on the main thread.
class Platform {
public:
    virtual ~Platform() = default;

    // Creates the event loop and opens the display.
    virtual Result<void> initialize(const PlatformOptions& options) = 0;

    // Creates the web engine's shared state. The framework starts it once the
    // plug-ins are initialised, so a launch that a plug-in ends early (a second
    // instance handing over) never pays for the engine.
    virtual Result<void> start_web_engine() = 0;

    // Registered before the web engine starts, a scheme takes effect when it starts.
    virtual void register_scheme(const std::string& scheme, SchemeOptions options, SchemeHandler handler) = 0;

    // The script that gives the bridge's private world window.ipc over the
    // backend's message handler "ipc": postMessage(text) returns a promise of
    // the reply. It runs in that world ahead of every other script.
    virtual std::string_view engine_shim_script() const = 0;

    // The name under which the system knows the running program, if any.
    virtual std::optional<std::string> application_name() const = 0;

    // Installs the application's menu: every window, present or future, shows it.
    virtual Result<void> set_application_menu(Menu menu) = 0;

    // The system's standard About panel with the options that have a value.
    virtual void show_about(const AboutMetadata& about) = 0;

    // Hides the windows of every other application, where the system allows it.
    virtual void hide_other_applications() = 0;

    // Needs the web engine started.
    virtual Result<std::unique_ptr<NativeWindow>> create_window(const WindowOptions& window_options) = 0;

    // The monitors as the display has them now; the primary one is none where
    // the display names none.
    virtual std::vector<Monitor> monitors() const = 0;
    virtual std::optional<Monitor> primary_monitor() const = 0;
    virtual Result<PhysicalPosition> cursor_position() const = 0;

    // Puts an icon in the system's tray; it goes when the object goes.
    virtual Result<std::unique_ptr<TrayIcon>> create_tray_icon(const TrayIconOptions& options) = 0;

    // Runs the event loop: calls on_ready once the loop runs, returns after
    // quit(), once the pages have ended their loads. The system's requests to
    // end the program (a logout, a kill, an interrupt from the terminal) quit
    // it too.
    virtual void run(std::function<void()> on_ready) = 0;
    virtual void quit() = 0;

    // Queues work for the main thread; safe to call from any thread.
    virtual void post_to_main(std::function<void()> work) = 0;
};

// The backend this build was made with.
std::unique_ptr<Platform> make_default_platform();

} // namespace vinca
