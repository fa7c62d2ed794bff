#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <vector>

namespace vinca::gtk {

// Ends the loads of every page before the program quits. The engine's network
// process goes with the program; a content process that still has a request
// in flight when it goes fails that request and prints an internal error.
class PageDrain {
public:
    PageDrain() = default;
    ~PageDrain();

    PageDrain(const PageDrain&) = delete;
    PageDrain& operator=(const PageDrain&) = delete;

    // Follows the web view until it is destroyed.
    void watch(WebKitWebView* webview);

    // Stops every watched page's loads and calls then, on the main loop, once
    // each content process has done so, or after a second if a page is busy.
    void drain(std::function<void()> then);

private:
    struct Drain;
    static void forget(gpointer self, GObject* webview);
    static void on_answered(GObject* webview, GAsyncResult* result, gpointer drain);

    std::vector<WebKitWebView*> m_webviews;
};

} // namespace vinca::gtk
