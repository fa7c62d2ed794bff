/*
 * Provides an AppHandle for plug-in tests. Window, tray, plug-in and native-window lookups return
 * nothing or an error, and menu and event-hook setters do nothing. run_on_main_thread only queues
 * work on the public loop, so a test must drive that loop to run it, and emitted events can be
 * read back from the public events vector. Release callbacks registered through manage_resource
 * run at destruction, before the runtime shuts down.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/unit/fake_platform.hpp"
#include "vinca/app_handle.hpp"

namespace vinca::testing {

// The application as a plug-in sees it, without a backend or windows: main
// thread work waits on the fake loop, events are recorded, and resources are
// released when the handle goes.
class FakeAppHandle final : public AppHandle {
public:
    explicit FakeAppHandle(Context context = {})
        : m_context(std::move(context))
    {
    }

    ~FakeAppHandle() override
    {
        // Releases run newest first, so a resource registered after another is released before it.
        // All of them finish before the runtime shuts down.
        for (auto release = m_resources.rbegin(); release != m_resources.rend(); ++release)
            (*release)();
        m_runtime.shutdown();
    }

    const Context& context() const override { return m_context; }
    Runtime& runtime() override { return m_runtime; }
    Result<WebviewWindow> create_window(WindowOptions) override { return Error{"the fake has no windows"}; }
    std::optional<WebviewWindow> get_webview_window(std::string_view) override { return std::nullopt; }
    Plugin* plugin(std::string_view) const override { return nullptr; }
    // Queued work does not run until the test drives the loop.
    void run_on_main_thread(std::function<void()> work) override { loop.post(std::move(work)); }
    void manage_resource(std::function<void()> release) override { m_resources.push_back(std::move(release)); }
    void on_event(EventHook) override { }
    void emit(const Event& event) override { events.push_back(event); }
    EventListeners& event_listeners() override { return m_listeners; }
    ResourceTable& resources(std::string_view webview_label) override
    {
        // operator[] creates an empty table the first time a label is looked up, so every label
        // gets its own table that lives as long as the handle.
        return m_resource_tables[std::string(webview_label)];
    }
    std::shared_ptr<ChannelHub> channel_hub() override { return m_channels; }
    void with_native_window(const std::string&, std::function<void(NativeWindow&)>) override { }
    NativeWindow* native_window(std::string_view) override { return nullptr; }
    Result<std::unique_ptr<TrayIcon>> create_tray_icon(const TrayIconOptions&, const std::string&) override
    {
        return Error{"the fake has no tray"};
    }
    std::vector<std::string> window_labels() override { return {}; }
    const Platform& platform() const override { return m_platform; }
    Menu make_default_menu() const override { return {}; }
    void set_application_menu(std::shared_ptr<MenuNode>) override { }

    FakeLoop loop;
    std::vector<Event> events;

private:
    Context m_context;
    Runtime m_runtime;
    FakePlatform m_platform{std::make_shared<FakeRecord>()};
    // The listener registry gets a callback that ignores both of its string arguments.
    EventListeners m_listeners{[](const std::string&, const std::string&) {}};
    std::map<std::string, ResourceTable, std::less<>> m_resource_tables;
    // The hub is constructed from a reference to this handle during member initialisation, so it
    // is built after every member declared above it.
    std::shared_ptr<ChannelHub> m_channels = std::make_shared<ChannelHub>(*this);
    std::vector<std::function<void()>> m_resources;
};

} // namespace vinca::testing
