#include "vinca/gtk/gtk_platform.hpp"

#include <gtk/gtk.h>

#include "vinca/gtk/gtk_about_dialog.hpp"
#include "vinca/gtk/gtk_menu_bar.hpp"
#include "vinca/gtk/engine_shim.hpp"
#include "vinca/gtk/file_mode_mask.hpp"
#include "vinca/gtk/gtk_window.hpp"
#include "vinca/gtk/startup_environment.hpp"
#include "vinca/gtk/termination_signals.hpp"
#include "vinca/private_directory.hpp"

namespace vinca::gtk {
namespace {

std::string in_directory(const char* base, const std::string& name)
{
    char* path = g_build_filename(base, name.c_str(), nullptr);
    std::string result = path;
    g_free(path);
    return result;
}

Result<void> trust_certificate(WebKitWebContext* context, const TrustedCertificate& certificate)
{
    GError* error = nullptr;
    GTlsCertificate* tls = g_tls_certificate_new_from_file(certificate.pem_path.c_str(), &error);
    if (!tls) {
        Error failure{"cannot read the certificate " + certificate.pem_path + ": " + error->message};
        g_error_free(error);
        return failure;
    }
    webkit_web_context_allow_tls_certificate_for_host(context, tls, certificate.host.c_str());
    g_object_unref(tls);
    return {};
}

// Reads a request's body without blocking the main thread: what the stream
// has at hand is taken at once, up to a budget (a small body, the usual case,
// costs no trip through the main loop); the rest comes a piece at a time
// between the main loop's other work. Reading stops at the limit.
class BodyReader {
public:
    using Done = std::function<void(std::string body, bool too_large)>;

    static void start(WebKitURISchemeRequest* request, size_t limit, Done done)
    {
        GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
        if (!stream) {
            done({}, false);
            return;
        }
        auto* reader = new BodyReader(stream, limit, std::move(done));
        if (!reader->read_at_hand())
            reader->read_next();
    }

private:
    static constexpr gsize piece_size = 65536;
    static constexpr size_t at_hand_budget = 1024 * 1024;

    BodyReader(GInputStream* stream, size_t limit, Done done)
        : m_stream(stream)
        , m_limit(limit)
        , m_done(std::move(done))
    {
    }

    ~BodyReader() { g_object_unref(m_stream); }

    // Adds one piece; an empty piece is the end. False once the reader has
    // finished and is gone.
    bool take(const char* bytes, size_t size)
    {
        bool too_large = m_body.size() + size > m_limit;
        if (size > 0 && !too_large) {
            m_body.append(bytes, size);
            return true;
        }
        m_done(too_large ? std::string() : std::move(m_body), too_large);
        delete this;
        return false;
    }

    // True once the reader has finished and is gone.
    bool read_at_hand()
    {
        if (!G_IS_POLLABLE_INPUT_STREAM(m_stream)
            || !g_pollable_input_stream_can_poll(G_POLLABLE_INPUT_STREAM(m_stream)))
            return false;
        char buffer[piece_size];
        for (size_t taken = 0; taken < at_hand_budget;) {
            GError* error = nullptr;
            gssize count = g_pollable_input_stream_read_nonblocking(
                G_POLLABLE_INPUT_STREAM(m_stream), buffer, sizeof buffer, nullptr, &error);
            if (count < 0) {
                bool would_block = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK);
                g_error_free(error);
                if (would_block)
                    return false;
                count = 0; // a stream that fails ends the body
            }
            if (!take(buffer, size_t(count)))
                return true;
            taken += size_t(count);
        }
        return false;
    }

    void read_next()
    {
        g_input_stream_read_bytes_async(m_stream, piece_size, G_PRIORITY_DEFAULT, nullptr, on_read, this);
    }

    static void on_read(GObject* stream, GAsyncResult* result, gpointer data)
    {
        auto* reader = static_cast<BodyReader*>(data);
        GBytes* piece = g_input_stream_read_bytes_finish(G_INPUT_STREAM(stream), result, nullptr);
        gsize size = 0;
        const char* bytes = piece ? static_cast<const char*>(g_bytes_get_data(piece, &size)) : nullptr;
        bool reading = reader->take(bytes, size);
        if (piece)
            g_bytes_unref(piece);
        if (reading)
            reader->read_next();
    }

    GInputStream* m_stream;
    size_t m_limit;
    Done m_done;
    std::string m_body;
};

// The request without its body, which is read only if the scheme's screen lets it through.
SchemeRequest to_scheme_request(WebKitURISchemeRequest* request)
{
    SchemeRequest converted;
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    converted.method = method ? method : "GET";
    converted.uri = webkit_uri_scheme_request_get_uri(request);
    if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
        SoupMessageHeadersIter iter;
        soup_message_headers_iter_init(&iter, headers);
        const char* name;
        const char* value;
        while (soup_message_headers_iter_next(&iter, &name, &value))
            converted.headers.emplace_back(name, value);
    }
    if (WebKitWebView* webview = webkit_uri_scheme_request_get_web_view(request)) {
        converted.webview_label = webview_label(webview);
        converted.committed_url = committed_url(webview);
    }
    return converted;
}

void finish(WebKitURISchemeRequest* request, const SchemeResponse& answer)
{
    GBytes* bytes = g_bytes_new(answer.body.data(), answer.body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(answer.body.size()));
    webkit_uri_scheme_response_set_status(response, guint(answer.status), nullptr);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    if (!answer.mime_type.empty()) {
        webkit_uri_scheme_response_set_content_type(response, answer.mime_type.c_str());
        // Once headers are set, the page reads the content type only from them.
        soup_message_headers_append(headers, "Content-Type", answer.mime_type.c_str());
    }
    for (const auto& [name, value] : answer.headers)
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers); // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

// An engine request waiting for its answer. It is finished, and released, on
// the main thread, wherever the answer comes from.
class PendingRequest {
public:
    PendingRequest(WebKitURISchemeRequest* request, AliveFlag alive)
        : m_request(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)))
        , m_alive(std::move(alive))
    {
    }

    ~PendingRequest()
    {
        WebKitURISchemeRequest* request = m_request;
        if (on_main_loop_thread())
            g_object_unref(request);
        else
            post_to_main_loop(m_alive, [request] { g_object_unref(request); });
    }

    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;

    static void answer(const std::shared_ptr<PendingRequest>& pending, SchemeResponse response)
    {
        if (on_main_loop_thread()) {
            finish(pending->m_request, response);
            return;
        }
        post_to_main_loop(
            pending->m_alive, [pending, response = std::move(response)] { finish(pending->m_request, response); });
    }

private:
    WebKitURISchemeRequest* m_request;
    AliveFlag m_alive;
};

} // namespace

GtkPlatform::GtkPlatform()
    : m_alive(std::make_shared<std::atomic<bool>>(true))
{
}

GtkPlatform::~GtkPlatform()
{
    m_alive->store(false);
    if (m_about_dialog)
        gtk_widget_destroy(m_about_dialog);
    if (m_web_context)
        g_object_unref(m_web_context);
}

Result<void> GtkPlatform::initialize(const PlatformOptions& options)
{
    set_program_name(options.identifier);
    guard_dmabuf_renderer();
    if (!gtk_init_check(nullptr, nullptr))
        return Error{"cannot open the display"};
    set_program_class(options.identifier);
    g_set_application_name(options.application_name.c_str());
    m_options = options;
    return {};
}

Result<void> GtkPlatform::start_web_engine()
{
    // Cookies and local storage persist per application, so the site stays
    // signed in across restarts; WebKitGTK keeps cookies in memory otherwise.
    // They hold the session: no other user may read them.
    std::string data_directory = in_directory(g_get_user_data_dir(), m_options.identifier);
    std::string cache_directory = in_directory(g_get_user_cache_dir(), m_options.identifier);
    make_new_files_private();
    for (const std::string& directory : {data_directory, cache_directory}) {
        if (auto ready = ensure_private_directory(directory); !ready)
            return ready;
    }
    WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
        "base-data-directory", data_directory.c_str(), "base-cache-directory", cache_directory.c_str(), nullptr);
    m_web_context = webkit_web_context_new_with_website_data_manager(data_manager);
    WebKitCookieManager* cookies = webkit_website_data_manager_get_cookie_manager(data_manager);
    webkit_cookie_manager_set_persistent_storage(cookies,
        in_directory(data_directory.c_str(), "cookies.sqlite").c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_object_unref(data_manager);
    g_signal_connect(m_web_context, "download-started", G_CALLBACK(on_download_started), nullptr);

    for (auto& [name, scheme] : m_schemes)
        register_with_engine(name, scheme.get());
    if (m_options.trusted_certificate)
        return trust_certificate(m_web_context, *m_options.trusted_certificate);
    return {};
}

void GtkPlatform::register_scheme(const std::string& scheme, SchemeOptions options, SchemeHandler handler)
{
    auto& stored = m_schemes[scheme];
    stored = std::make_unique<RegisteredScheme>(RegisteredScheme{std::move(handler), options, m_alive});
    if (m_web_context)
        register_with_engine(scheme, stored.get());
}

void GtkPlatform::register_with_engine(const std::string& name, RegisteredScheme* scheme)
{
    webkit_web_context_register_uri_scheme(m_web_context, name.c_str(), on_scheme_request, scheme, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(m_web_context);
    if (scheme->options.secure)
        webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
    if (scheme->options.cors_enabled)
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
}

std::string_view GtkPlatform::engine_shim_script() const
{
    return engine_shim_js();
}

void GtkPlatform::on_scheme_request(WebKitURISchemeRequest* request, gpointer scheme)
{
    auto* registered = static_cast<RegisteredScheme*>(scheme);
    auto pending = std::make_shared<PendingRequest>(request, registered->alive);
    SchemeResponder respond
        = [pending](SchemeResponse response) { PendingRequest::answer(pending, std::move(response)); };
    SchemeRequest head = to_scheme_request(request);
    if (registered->options.screen) {
        if (auto answer = registered->options.screen(head)) {
            respond(std::move(*answer));
            return;
        }
    }
    AliveFlag alive = registered->alive;
    BodyReader::start(request, registered->options.max_body_size,
        [registered, alive, head = std::move(head), respond = std::move(respond)](
            std::string body, bool too_large) mutable {
            if (!alive->load())
                return;
            head.body = std::move(body);
            head.body_too_large = too_large;
            registered->handler(head, std::move(respond));
        });
}

void GtkPlatform::on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer)
{
    switch (answer_download()) {
    case DownloadAnswer::Cancel:
        // Cancelled before a destination is chosen, so no file is ever created.
        webkit_download_cancel(download);
        break;
    }
}

std::optional<std::string> GtkPlatform::application_name() const
{
    const char* name = g_get_application_name();
    if (!name)
        return std::nullopt;
    return std::string(name);
}

Result<void> GtkPlatform::set_application_menu(Menu menu)
{
    for (const Submenu& submenu : menu.submenus) {
        for (const PredefinedItem& item : submenu.items) {
            guint key;
            GdkModifierType modifiers;
            if (item.accelerator && !to_gdk_accelerator(*item.accelerator, key, modifiers))
                return Error{"the shortcut key \"" + item.accelerator->key + "\" of item " + item.id + " is unknown"};
        }
    }
    m_application_menu = std::make_shared<const Menu>(std::move(menu));
    return {};
}

void GtkPlatform::show_about(const AboutMetadata& about)
{
    if (!m_about_dialog) {
        m_about_dialog = make_about_dialog(about);
        // Over the window it was asked from, as a dialog belongs.
        GList* toplevels = gtk_window_list_toplevels();
        for (GList* window = toplevels; window; window = window->next) {
            if (gtk_window_is_active(GTK_WINDOW(window->data)))
                gtk_window_set_transient_for(GTK_WINDOW(m_about_dialog), GTK_WINDOW(window->data));
        }
        g_list_free(toplevels);
        g_signal_connect(m_about_dialog, "destroy",
            G_CALLBACK(+[](GtkWidget*, gpointer self) { static_cast<GtkPlatform*>(self)->m_about_dialog = nullptr; }),
            this);
    }
    gtk_window_present(GTK_WINDOW(m_about_dialog));
}

// X11 gives a program no standard way to hide other programs' windows, so
// the item has nothing to do here.
void GtkPlatform::hide_other_applications() { }

Result<std::unique_ptr<NativeWindow>> GtkPlatform::create_window(const WindowOptions& window_options)
{
    if (!m_web_context)
        return Error{"the web engine has not been started"};
    if (!m_application_menu)
        return Error{"no application menu is installed"};
    VINCA_TRY(auto window, GtkNativeWindow::create(m_web_context, window_options, m_application_menu, m_alive));
    return std::unique_ptr<NativeWindow>(std::move(window));
}

void GtkPlatform::run(std::function<void()> on_ready)
{
    post_to_main(std::move(on_ready));
    // A logout, kill, Ctrl+C or closed terminal ends the program as a quit
    // does, so the instance socket is removed and the site's data written.
    TerminationSignals termination_signals([this] { quit(); });
    m_running = true;
    gtk_main();
    m_running = false;
}

void GtkPlatform::quit()
{
    if (m_running)
        gtk_main_quit();
}

void GtkPlatform::post_to_main(std::function<void()> work)
{
    post_to_main_loop(m_alive, std::move(work));
}

} // namespace vinca::gtk

namespace vinca {

std::unique_ptr<Platform> make_default_platform()
{
    return std::make_unique<gtk::GtkPlatform>();
}

} // namespace vinca
