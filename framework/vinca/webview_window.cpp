/*
 * Each request passes the window's label and a lambda calling the matching native method to the
 * application handle's with_native_window.
 */
#include "vinca/webview_window.hpp"

#include "vinca/app_handle.hpp"
#include "vinca/platform.hpp"

namespace vinca {

void WebviewWindow::unminimize() const
{
    m_app->with_native_window(m_label, [](NativeWindow& window) { window.unminimize(); });
}

void WebviewWindow::set_focus() const
{
    m_app->with_native_window(m_label, [](NativeWindow& window) { window.set_focus(); });
}

void WebviewWindow::close() const
{
    m_app->with_native_window(m_label, [](NativeWindow& window) { window.close(); });
}

} // namespace vinca
