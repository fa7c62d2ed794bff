#pragma once

#include <string>

namespace vinca {

class AppHandle;

// A handle to a window by its label. It can be copied to any thread: every
// request is queued to the main thread, where it acts on the window if it
// still exists and does nothing otherwise.
class WebviewWindow {
public:
    WebviewWindow(AppHandle& app, std::string label)
        : m_app(&app)
        , m_label(std::move(label))
    {
    }

    const std::string& label() const { return m_label; }

    void unminimize() const;
    void set_focus() const;
    void close() const;

private:
    AppHandle* m_app;
    std::string m_label;
};

} // namespace vinca
