#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vinca/result.hpp"
#include "vinca/window_spec.hpp"

namespace vinca {

struct TrustedCertificate {
    std::string host;
    std::string pem_path;
};

struct PlatformOptions {
    std::string identifier; // names the per-application data directories
    std::optional<TrustedCertificate> trusted_certificate;
};

struct SchemeRequest {
    std::string method;
    std::string uri;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string webview_label; // empty when the request comes from no webview of ours
    std::string page_url; // the requesting webview's current address
};

struct SchemeResponse {
    int status = 200;
    std::string mime_type;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// How the engine treats a custom scheme. A secure scheme can be reached from
// https pages (it is no mixed content); a CORS-enabled one takes part in
// cross-origin requests.
struct SchemeOptions {
    bool secure = false;
    bool cors_enabled = false;
};

// Finishes one scheme request. Call it at most once, from any thread; the
// backend finishes the engine's request on the main thread. Dropping it
// without a call leaves the page's request pending.
using SchemeResponder = std::function<void(SchemeResponse)>;

// Handles one request on a custom scheme. Runs on the main thread; it may
// answer at once or later, through the responder.
using SchemeHandler = std::function<void(const SchemeRequest&, SchemeResponder)>;

// One native window with its web view, as the backend keeps it. Every method
// runs on the main thread.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    virtual void unminimize() = 0;
    virtual void set_focus() = 0;
    virtual void close() = 0;

    // Runs a script in the web view's top-level document, not waiting for it.
    virtual void evaluate_script(const std::string& script) = 0;

    // Called once, on the main thread, when the window has been destroyed.
    std::function<void()> on_destroyed;

    // Called on the main thread with every text the page sends to the
    // message handler "ipc", and the page's current address.
    std::function<void(std::string_view message, std::string_view page_url)> on_ipc_message;
};

// What a backend implements. The framework decides; the backend carries out.
// Every method except post_to_main must be called on the main thread.
class Platform {
public:
    virtual ~Platform() = default;

    // Creates the event loop and the web engine's shared state.
    virtual Result<void> initialize(const PlatformOptions& options) = 0;
    virtual void register_scheme(const std::string& scheme, SchemeOptions options, SchemeHandler handler) = 0;

    // The script that defines window.ipc over the backend's message handler
    // "ipc", which every web view has. It runs ahead of every other script.
    virtual std::string_view engine_shim_script() const = 0;
    virtual Result<std::unique_ptr<NativeWindow>> create_window(const WindowSpec& spec) = 0;

    // Runs the event loop: calls on_ready once the loop runs, returns after quit().
    virtual void run(std::function<void()> on_ready) = 0;
    virtual void quit() = 0;

    // Queues work for the main thread; safe to call from any thread.
    virtual void post_to_main(std::function<void()> work) = 0;
};

// The backend this build was made with.
std::unique_ptr<Platform> make_default_platform();

} // namespace vinca
