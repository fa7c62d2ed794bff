/*
 * Watches web views through GObject weak references and, on drain, stops every view's loads and
 * waits for each view to answer a trivial script. The continuation runs once all have answered or
 * after one second. Each script callback and the timeout hold their own heap copy of a shared
 * Drain, whose finish runs then at most once.
 */
#include "vinca/gtk/gtk_page_drain.hpp"

#include "vinca/gtk/gobject_ptr.hpp"

#include <algorithm>
#include <memory>
#include <utility>

namespace vinca::gtk {

namespace {

constexpr guint busy_page_limit_ms = 1000;

} // namespace

// Shared by the answers of one drain and its time limit; then runs once.
struct PageDrain::Drain {
    std::function<void()> then;
    size_t unanswered = 0;
    guint time_limit = 0;

    static void finish(const std::shared_ptr<Drain>& drain)
    {
        if (!drain->then)
            return;
        // Removing the timeout also frees its shared_ptr copy through the destroy notify. When the
        // timeout itself is the caller, time_limit was zeroed first, so no removal is tried on the
        // source that is running.
        if (drain->time_limit)
            g_source_remove(std::exchange(drain->time_limit, 0));
        std::exchange(drain->then, nullptr)();
    }
};

PageDrain::~PageDrain()
{
    for (WebKitWebView* webview : m_webviews)
        g_object_weak_unref(G_OBJECT(webview), forget, this);
}

void PageDrain::watch(WebKitWebView* webview)
{
    m_webviews.push_back(webview);
    g_object_weak_ref(G_OBJECT(webview), forget, this);
}

void PageDrain::forget(gpointer self, GObject* webview)
{
    auto& webviews = static_cast<PageDrain*>(self)->m_webviews;
    webviews.erase(
        std::remove(webviews.begin(), webviews.end(), reinterpret_cast<WebKitWebView*>(webview)), webviews.end());
}

void PageDrain::drain(std::function<void()> then)
{
    auto drain = std::make_shared<Drain>();
    drain->then = std::move(then);
    // One answer is expected per watched view; with none watched, then runs at once, before drain
    // returns.
    drain->unanswered = m_webviews.size();
    if (m_webviews.empty()) {
        Drain::finish(drain);
        return;
    }
    drain->time_limit = g_timeout_add_full(
        G_PRIORITY_DEFAULT, busy_page_limit_ms,
        [](gpointer data) {
            auto& drain = *static_cast<std::shared_ptr<Drain>*>(data);
            drain->time_limit = 0;
            Drain::finish(drain);
            return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<Drain>(drain), [](gpointer data) { delete static_cast<std::shared_ptr<Drain>*>(data); });
    // Held: a page's handlers may destroy a view while its loads stop.
    std::vector<GObjectPtr<WebKitWebView>> webviews;
    // All references are taken before any load is stopped, and the loop below walks this copy,
    // because forget erases a view destroyed meanwhile from m_webviews.
    for (WebKitWebView* webview : m_webviews)
        webviews.emplace_back(WEBKIT_WEB_VIEW(g_object_ref(webview)));
    for (const auto& held : webviews) {
        WebKitWebView* webview = held.get();
        webkit_web_view_stop_loading(webview);
        // The content process takes messages in order: its answer to this
        // script comes after it has cancelled the loads.
        webkit_web_view_evaluate_javascript(
            webview, "0", 1, nullptr, nullptr, nullptr, on_answered, new std::shared_ptr<Drain>(drain));
    }
}

void PageDrain::on_answered(GObject* webview, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<std::shared_ptr<Drain>> drain(static_cast<std::shared_ptr<Drain>*>(data));
    GError* error = nullptr;
    // Any outcome counts as an answer, an error included; a result value is only released.
    if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(webview), result, &error))
        g_object_unref(value);
    g_clear_error(&error);
    if (--(*drain)->unanswered == 0)
        Drain::finish(*drain);
}

} // namespace vinca::gtk
