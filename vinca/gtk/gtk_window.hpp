#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <string_view>

#include "vinca/platform.hpp"
#include "vinca/result.hpp"
#include "vinca/window_spec.hpp"

namespace vinca::gtk {

// A top-level GTK window holding one WebKit web view.
class GtkNativeWindow final : public NativeWindow {
public:
    static Result<std::unique_ptr<GtkNativeWindow>> create(WebKitWebContext* web_context, const WindowSpec& spec);
    ~GtkNativeWindow() override;

    void unminimize() override;
    void set_focus() override;
    void close() override;
    void evaluate_script(const std::string& script) override;

private:
    GtkNativeWindow() = default;
    static void on_destroy(GtkWidget*, gpointer self);
    static void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);

    GtkWindow* m_window = nullptr;
    WebKitWebView* m_webview = nullptr;
    WebKitUserContentManager* m_content_manager = nullptr; // owned by the web view
};

// The label of the window a web view belongs to; empty for a foreign view.
std::string_view webview_label(WebKitWebView* webview);

} // namespace vinca::gtk
