/*
 * Connects the engine's custom-scheme requests to the backend's handlers. on_scheme_request copies
 * a request's method, URI, headers and view details into a SchemeRequest. It lets the scheme's
 * screen answer from that head alone, and otherwise reads the body and passes everything to the
 * handler. The handler gets a responder holding a shared PendingRequest, which references the
 * engine request and finishes it on the main thread, posting there when answered from another
 * thread.
 */
#include "vinca/gtk/gtk_scheme.hpp"

#include "vinca/gtk/gtk_scheme_body.hpp"
#include "vinca/gtk/gtk_window.hpp"

namespace vinca::gtk {
namespace {

// The request without its body, which is read only if the scheme's screen lets it through.
SchemeRequest to_scheme_request(WebKitURISchemeRequest* request)
{
    SchemeRequest converted;
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    // A request that reports no method is treated as a GET.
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
    // The label and the committed URL stay unset when the request comes from no web view.
    if (WebKitWebView* webview = webkit_uri_scheme_request_get_web_view(request)) {
        converted.webview_label = webview_label(webview);
        converted.committed_url = committed_url(webview);
    }
    return converted;
}

void finish(WebKitURISchemeRequest* request, const SchemeResponse& answer)
{
    // The body is copied into GBytes, so the response does not depend on answer outliving this
    // call; the stream's length is the body's size.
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
    // The handler's own headers follow, so a Content-Type among them is appended after the one
    // taken from mime_type.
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
        // The engine request is released on the main thread. Off that thread, the unref is posted
        // there with the pointer copied, because this object is gone by then.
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
        // The posted work holds the shared_ptr, so the request stays referenced until the answer
        // is written.
        post_to_main_loop(
            pending->m_alive, [pending, response = std::move(response)] { finish(pending->m_request, response); });
    }

private:
    WebKitURISchemeRequest* m_request;
    AliveFlag m_alive;
};

void on_scheme_request(WebKitURISchemeRequest* request, gpointer scheme)
{
    auto* registered = static_cast<RegisteredScheme*>(scheme);
    auto pending = std::make_shared<PendingRequest>(request, registered->alive);
    SchemeResponder respond
        = [pending](SchemeResponse response) { PendingRequest::answer(pending, std::move(response)); };
    SchemeRequest head = to_scheme_request(request);
    // A screen that returns an answer ends the request before any body is read, and the handler is
    // never called.
    if (registered->options.screen) {
        if (auto answer = registered->options.screen(head)) {
            respond(std::move(*answer));
            return;
        }
    }
    AliveFlag alive = registered->alive;
    read_scheme_body(request, registered->options.max_body_size,
        [registered, alive, head = std::move(head), respond = std::move(respond)](
            std::string body, bool too_large) mutable {
            // The flag is captured by value so it can still be read after the backend, which owns
            // registered and its handler, is gone; a body that arrives then is dropped.
            if (!alive->load())
                return;
            head.body = std::move(body);
            head.body_too_large = too_large;
            registered->handler(head, std::move(respond));
        });
}

} // namespace

void register_scheme_with_engine(WebKitWebContext* context, const std::string& name, RegisteredScheme* scheme)
{
    // The scheme pointer goes to the engine with no destroy notify, and the backend's map keeps
    // owning it.
    webkit_web_context_register_uri_scheme(context, name.c_str(), on_scheme_request, scheme, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    if (scheme->options.secure)
        webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
    if (scheme->options.cors_enabled)
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
}

} // namespace vinca::gtk
