#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "vinca/platform.hpp"

namespace vinca::testing {

// What the fake backend saw; it outlives the application that owns the backend.
struct FakeRecord {
    struct Scheme {
        SchemeOptions options;
        SchemeHandler handler; // valid while the application runs
    };
    std::map<std::string, Scheme> schemes;
    std::vector<WindowOptions> windows;
    std::map<std::string, std::vector<std::string>> evaluated; // scripts run, by window label
    std::map<std::string, NativeWindow*> native; // valid while the application runs
    // Live menus as each window was last given them, and those it popped up.
    std::map<std::string, std::shared_ptr<MenuNode>> window_menus;
    std::map<std::string, std::shared_ptr<MenuNode>> application_menus;
    std::map<std::string, std::vector<std::shared_ptr<MenuNode>>> popups;
};

class FakeWindow final : public NativeWindow {
public:
    FakeWindow(std::shared_ptr<FakeRecord> record, std::string label)
        : m_record(std::move(record))
        , m_label(std::move(label))
    {
    }

    void unminimize() override { }
    void set_focus() override { }
    void close() override { }
    void minimize() override { }
    void toggle_maximize() override { }
    void toggle_fullscreen() override { }
    void run_editing_command(EditingCommand) override { }
    void evaluate_script(const std::string& script) override { m_record->evaluated[m_label].push_back(script); }
    void set_window_menu(std::shared_ptr<MenuNode> menu) override { m_record->window_menus[m_label] = std::move(menu); }
    void set_application_menu(std::shared_ptr<MenuNode> menu) override
    {
        m_record->application_menus[m_label] = std::move(menu);
    }
    void popup_menu(std::shared_ptr<MenuNode> menu, std::optional<PopupPoint>) override
    {
        m_record->popups[m_label].push_back(std::move(menu));
    }

private:
    std::shared_ptr<FakeRecord> m_record;
    std::string m_label;
};

// A backend without a display. Its loop runs the setup step, then queued work
// until quit() or until nothing more arrives for a moment.
class FakePlatform final : public Platform {
public:
    explicit FakePlatform(std::shared_ptr<FakeRecord> record)
        : m_record(std::move(record))
    {
    }

    Result<void> initialize(const PlatformOptions&) override { return {}; }
    Result<void> start_web_engine() override { return {}; }
    std::optional<std::string> application_name() const override { return std::nullopt; }
    Result<void> set_application_menu(Menu) override { return {}; }
    void show_about(const AboutMetadata&) override { }
    void hide_other_applications() override { }

    void register_scheme(const std::string& scheme, SchemeOptions options, SchemeHandler handler) override
    {
        m_record->schemes[scheme] = {options, std::move(handler)};
    }

    std::string_view engine_shim_script() const override { return "/* engine shim */"; }

    Result<std::unique_ptr<NativeWindow>> create_window(const WindowOptions& window_options) override
    {
        auto window = std::make_unique<FakeWindow>(m_record, window_options.label);
        m_record->windows.push_back(window_options);
        m_record->native[window_options.label] = window.get();
        return std::unique_ptr<NativeWindow>(std::move(window));
    }

    void run(std::function<void()> on_ready) override
    {
        on_ready();
        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            if (m_queue.empty()) {
                if (m_wake.wait_for(lock, std::chrono::milliseconds(300)) == std::cv_status::timeout)
                    break;
                continue;
            }
            auto work = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            work();
            lock.lock();
        }
    }

    void quit() override
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_wake.notify_all();
    }

    void post_to_main(std::function<void()> work) override
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(work));
        m_wake.notify_all();
    }

private:
    std::shared_ptr<FakeRecord> m_record;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_quit = false;
};

} // namespace vinca::testing
