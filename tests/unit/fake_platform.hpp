#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vinca/platform.hpp"

namespace vinca::testing {

// The fake backend's main loop. Work posted from any thread waits in a queue,
// as it does on the real backend, until the test's thread drains it.
class FakeLoop {
public:
    void post(std::function<void()> work)
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(work));
        m_wake.notify_all();
    }

    // Runs what is queued, and what that queues, until nothing is left.
    void drain()
    {
        while (auto work = next()) {
            (*work)();
        }
    }

    // Runs work as it arrives until done() holds. The deadline only keeps a
    // broken test from hanging; it is not a measure of speed.
    void drain_until(const std::function<bool()>& done)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait_until(lock, deadline, [this] { return !m_queue.empty(); })) {
                ADD_FAILURE() << "the awaited work never arrived";
                return;
            }
            auto work = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            work();
        }
    }

private:
    std::optional<std::function<void()>> next()
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.empty())
            return std::nullopt;
        auto work = std::move(m_queue.front());
        m_queue.pop_front();
        return work;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
};

// What the fake backend was asked and what it holds; it outlives the
// application that owns the backend, so tests read it afterwards.
struct FakeRecord {
    struct Scheme {
        SchemeOptions options;
        SchemeHandler handler; // valid while the application runs
    };

    // Set by the test before the run.
    std::optional<std::string> application_name = "Lumora";
    bool refuse_menu = false;
    std::function<void()> script; // runs inside the loop, after the ready callback

    // Filled by the backend.
    std::vector<std::string> log; // the backend's operations in order
    std::map<std::string, Scheme> schemes;
    std::optional<Menu> menu;
    std::vector<WindowOptions> windows;
    std::map<std::string, NativeWindow*> native; // valid while the application runs
    std::map<std::string, std::vector<std::string>> evaluated; // scripts run, by window label
    FakeLoop loop;

    // What every fake window and the fake display answer to queries.
    struct Screen {
        WindowState state{.visible = true};
        std::string title;
        Theme theme = Theme::Light;
        WindowGeometry geometry;
        PhysicalRect webview;
        std::optional<Monitor> current_monitor;
        std::vector<Monitor> monitors;
        std::optional<Monitor> primary_monitor;
        Result<PhysicalPosition> cursor = PhysicalPosition{};
    } screen;
    // Live menus as each window was last given them, and those it popped up.
    std::map<std::string, std::shared_ptr<MenuNode>> window_menus;
    std::map<std::string, std::shared_ptr<MenuNode>> application_menus;
    std::map<std::string, std::vector<std::shared_ptr<MenuNode>>> popups;

    // Tray icons by id, as each was last set; a removed one stays, marked.
    struct Tray {
        Image icon;
        std::shared_ptr<MenuNode> menu;
        std::optional<std::string> tooltip;
        std::optional<std::string> title;
        std::optional<std::string> temp_dir_path;
        bool icon_as_template = false;
        bool menu_on_left_click = true;
        bool visible = true;
        bool removed = false;
        TrayIcon* native = nullptr; // while it is not removed
    };
    std::map<std::string, Tray> trays;
};

class FakeTrayIcon final : public TrayIcon {
public:
    FakeTrayIcon(std::shared_ptr<FakeRecord> record, const TrayIconOptions& options)
        : m_record(std::move(record))
        , m_id(options.id)
    {
        m_record->trays[m_id] = {options.icon, options.menu, options.tooltip, options.title, options.temp_dir_path,
            options.icon_as_template, options.menu_on_left_click, true, false, this};
    }
    ~FakeTrayIcon() override
    {
        tray().removed = true;
        tray().native = nullptr;
    }

    Result<void> set_icon(const Image& icon) override
    {
        tray().icon = icon;
        return {};
    }
    void set_menu(std::shared_ptr<MenuNode> menu) override { tray().menu = std::move(menu); }
    void set_tooltip(std::optional<std::string> tooltip) override { tray().tooltip = std::move(tooltip); }
    void set_title(std::optional<std::string> title) override { tray().title = std::move(title); }
    void set_visible(bool visible) override { tray().visible = visible; }
    Result<void> set_temp_dir_path(std::optional<std::string> path) override
    {
        tray().temp_dir_path = std::move(path);
        return {};
    }
    void set_icon_as_template(bool as_template) override { tray().icon_as_template = as_template; }
    void set_menu_on_left_click(bool on_left) override { tray().menu_on_left_click = on_left; }

private:
    FakeRecord::Tray& tray() { return m_record->trays[m_id]; }

    std::shared_ptr<FakeRecord> m_record;
    std::string m_id;
};

class FakeWindow final : public NativeWindow {
public:
    FakeWindow(std::shared_ptr<FakeRecord> record, std::string label)
        : m_record(std::move(record))
        , m_label(std::move(label))
    {
    }

    void unminimize() override { m_record->log.push_back("unminimize"); }
    void set_focus() override { m_record->log.push_back("set_focus"); }
    void close() override { m_record->log.push_back("close"); }
    void minimize() override { m_record->log.push_back("minimize"); }
    void toggle_maximize() override
    {
        m_record->log.push_back("toggle_maximize");
        m_record->screen.state.maximized = !m_record->screen.state.maximized;
    }
    void toggle_fullscreen() override { m_record->log.push_back("toggle_fullscreen"); }
    void run_editing_command(EditingCommand command) override
    {
        m_record->log.push_back("edit " + std::to_string(int(command)));
    }
    void evaluate_script(const std::string& script) override { m_record->evaluated[m_label].push_back(script); }
    WindowState state() const override { return m_record->screen.state; }
    std::string title() const override { return m_record->screen.title; }
    Theme theme() const override { return m_record->screen.theme; }
    WindowGeometry geometry() const override { return m_record->screen.geometry; }
    PhysicalRect webview_bounds() const override { return m_record->screen.webview; }
    std::optional<Monitor> current_monitor() const override { return m_record->screen.current_monitor; }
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

// A backend without a display. Its loop calls the ready callback, runs the
// test's script and drains the queue once; tests that wait for work from
// other threads drain until what they wait for has happened.
class FakePlatform final : public Platform {
public:
    explicit FakePlatform(std::shared_ptr<FakeRecord> record)
        : m_record(std::move(record))
    {
    }

    Result<void> initialize(const PlatformOptions& options) override
    {
        m_record->log.push_back("initialize " + options.application_name);
        return {};
    }
    Result<void> start_web_engine() override
    {
        m_record->log.push_back("start_web_engine");
        return {};
    }
    void register_scheme(const std::string& scheme, SchemeOptions options, SchemeHandler handler) override
    {
        m_record->log.push_back("register_scheme " + scheme);
        m_record->schemes[scheme] = {options, std::move(handler)};
    }
    std::string_view engine_shim_script() const override { return "/* engine shim */"; }
    std::optional<std::string> application_name() const override { return m_record->application_name; }
    Result<void> set_application_menu(Menu menu) override
    {
        m_record->log.push_back("set_application_menu");
        if (m_record->refuse_menu)
            return Error{"refused"};
        m_record->menu = std::move(menu);
        return {};
    }
    void show_about(const AboutMetadata& about) override
    {
        m_record->log.push_back("show_about " + about.name.value_or("") + " " + about.version.value_or(""));
    }
    void hide_other_applications() override { m_record->log.push_back("hide_other_applications"); }
    std::vector<Monitor> monitors() const override { return m_record->screen.monitors; }
    std::optional<Monitor> primary_monitor() const override { return m_record->screen.primary_monitor; }
    Result<PhysicalPosition> cursor_position() const override { return m_record->screen.cursor; }

    Result<std::unique_ptr<TrayIcon>> create_tray_icon(const TrayIconOptions& options) override
    {
        m_record->log.push_back("create_tray_icon " + options.id);
        return std::unique_ptr<TrayIcon>(std::make_unique<FakeTrayIcon>(m_record, options));
    }

    Result<std::unique_ptr<NativeWindow>> create_window(const WindowOptions& window_options) override
    {
        m_record->log.push_back("create_window " + window_options.label);
        auto window = std::make_unique<FakeWindow>(m_record, window_options.label);
        m_record->windows.push_back(window_options);
        m_record->native[window_options.label] = window.get();
        return std::unique_ptr<NativeWindow>(std::move(window));
    }

    void run(std::function<void()> on_ready) override
    {
        on_ready();
        if (m_record->script)
            m_record->script();
        m_record->loop.drain();
    }
    void quit() override { m_record->log.push_back("quit"); }
    void post_to_main(std::function<void()> work) override { m_record->loop.post(std::move(work)); }

private:
    std::shared_ptr<FakeRecord> m_record;
};

} // namespace vinca::testing
