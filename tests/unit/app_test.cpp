// The framework's decisions, checked against a fake backend: the default menu
// installed during assembly, what each standard item does, the navigation
// check and the file-drag events.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vinca/app.hpp"
#include "vinca/default_menu.hpp"
#include "vinca/menu_label.hpp"

namespace {

using vinca::PredefinedKind;

// Appends its actions to the log it shares with FakePlatform, so their order against platform
// calls stays visible; methods no test observes do nothing.
struct FakeWindow final : vinca::NativeWindow {
    explicit FakeWindow(std::vector<std::string>& log)
        : log(log)
    {
    }
    void unminimize() override { log.push_back("unminimize"); }
    void set_focus() override { log.push_back("set_focus"); }
    void close() override { log.push_back("close"); }
    void evaluate_script(const std::string&) override { }
    void set_window_menu(std::shared_ptr<vinca::MenuNode>) override { }
    void set_application_menu(std::shared_ptr<vinca::MenuNode>) override { }
    void popup_menu(std::shared_ptr<vinca::MenuNode>, std::optional<vinca::PopupPoint>) override { }
    void minimize() override { log.push_back("minimize"); }
    void toggle_maximize() override { log.push_back("toggle_maximize"); }
    void toggle_fullscreen() override { log.push_back("toggle_fullscreen"); }
    // Logged as the enum's integer; the menu test expects Undo to Select All as 0 to 5.
    void run_editing_command(vinca::EditingCommand command) override
    {
        log.push_back("edit " + std::to_string(int(command)));
    }
    std::vector<std::string>& log;
};

// Records what the framework asks of the backend. Its event loop runs the
// ready callback, then the test's script, and returns.
struct FakePlatform final : vinca::Platform {
    vinca::Result<void> initialize(const vinca::PlatformOptions& options) override
    {
        log.push_back("initialize " + options.application_name);
        return {};
    }
    vinca::Result<void> start_web_engine() override
    {
        log.push_back("start_web_engine");
        return {};
    }
    void register_scheme(const std::string& scheme, vinca::SchemeOptions, vinca::SchemeHandler) override
    {
        log.push_back("register_scheme " + scheme);
    }
    std::string_view engine_shim_script() const override { return "/* engine shim */"; }
    std::optional<std::string> application_name() const override { return name; }
    // The call is logged before any refusal, so the refusal test can check that it is the last
    // entry.
    vinca::Result<void> set_application_menu(vinca::Menu installed) override
    {
        log.push_back("set_application_menu");
        if (refuse_menu)
            return vinca::Error{"refused"};
        menu = std::move(installed);
        return {};
    }
    void show_about(const vinca::AboutMetadata& about) override
    {
        log.push_back("show_about " + about.name.value_or("") + " " + about.version.value_or(""));
    }
    void hide_other_applications() override { log.push_back("hide_other_applications"); }
    vinca::Result<std::unique_ptr<vinca::NativeWindow>> create_window(
        const vinca::WindowOptions& window_options) override
    {
        log.push_back("create_window " + window_options.label);
        auto window = std::make_unique<FakeWindow>(log);
        windows.push_back(window.get());
        return std::unique_ptr<vinca::NativeWindow>(std::move(window));
    }
    // on_ready and then the script run synchronously on the test's thread, so App::run returns
    // once the script ends.
    void run(std::function<void()> on_ready) override
    {
        on_ready();
        if (script)
            script();
    }
    void quit() override { log.push_back("quit"); }
    // Runs work at once instead of queuing it.
    void post_to_main(std::function<void()> work) override { work(); }

    // What application_name reports; tests set it to nullopt to see the fallback labels.
    std::optional<std::string> name = "Lumora";
    bool refuse_menu = false;
    std::optional<vinca::Menu> menu;
    // Non-owning pointers to windows owned by the app; tests use them only inside the script,
    // while the app runs.
    std::vector<FakeWindow*> windows;
    std::function<void()> script;
    std::vector<std::string> log;
};

// The app drops its plug-ins when its run ends, so what they see is kept by the test.
struct RecordingPlugin final : vinca::Plugin {
    RecordingPlugin(FakePlatform& platform, bool allow, std::vector<std::string>& asked)
        : platform(platform)
        , allow(allow)
        , asked(asked)
    {
    }
    // Copying is deleted because the members are references into the test.
    RecordingPlugin(const RecordingPlugin&) = delete;
    std::string_view name() const override { return "recording"; }
    vinca::Result<void> initialize(vinca::AppHandle&, const nlohmann::json&) override
    {
        // Reports whether the menu was already installed when plug-ins initialise; the start-order
        // test reads this.
        platform.log.push_back(platform.menu ? "plugin sees a menu" : "plugin sees no menu");
        return {};
    }
    bool on_navigation(const vinca::WebviewWindow& window, const vinca::Url& url) override
    {
        // Logs the window label and address, then returns the fixed answer given at construction.
        asked.push_back(window.label() + " " + url.to_string());
        return allow;
    }
    FakePlatform& platform;
    bool allow;
    std::vector<std::string>& asked;
};

vinca::Context test_context()
{
    vinca::Context context;
    // The package name and version 1.0.0 are what the About item is expected to show.
    context.config.identity = {"Lumora", "1.0.0", "org.example.test.desktop"};
    context.package_info.name = "Lumora";
    context.package_info.version = vinca::SemVer{1, 0, 0, "", ""};
    return context;
}

// Matches both submenu and item by their displayed labels, so items that appear in several
// submenus, such as "Close Window", are told apart; the first match wins, and none throws, failing
// the test.
const vinca::PredefinedItem& item_shown_as(
    const vinca::Menu& menu, const std::string& submenu, const std::string& label)
{
    for (const auto& candidate : menu.submenus) {
        if (vinca::display_label(candidate.text) != submenu)
            continue;
        for (const auto& item : candidate.items) {
            if (vinca::display_label(item.text) == label)
                return item;
        }
    }
    throw std::runtime_error("no item " + submenu + " > " + label);
}

using PluginMaker = std::function<std::vector<std::unique_ptr<vinca::Plugin>>(FakePlatform&)>;

// Runs an app with one window "main" and the script inside its event loop.
struct AppRun {
    explicit AppRun(const PluginMaker& make_plugins = {})
    {
        // The raw pointer is taken before ownership moves into the App, and plug-ins receive the
        // platform so they can log to it.
        auto owned = std::make_unique<FakePlatform>();
        platform = owned.get();
        std::vector<std::unique_ptr<vinca::Plugin>> plugins;
        if (make_plugins)
            plugins = make_plugins(*platform);
        app = std::make_unique<vinca::App>(
            test_context(), std::move(owned), std::move(plugins),
            [](vinca::AppHandle& app) -> vinca::Result<void> {
                // A window-creation failure is returned from setup, which fails the run.
                if (auto window = app.create_window({.label = "main"}); !window)
                    return window.error();
                return {};
            },
            std::nullopt);
    }
    vinca::Result<void, vinca::RunError> run(std::function<void()> script)
    {
        // Stored before running because FakePlatform::run reads it after on_ready.
        platform->script = std::move(script);
        return app->run();
    }
    FakePlatform* platform;
    std::unique_ptr<vinca::App> app;
};

std::vector<std::unique_ptr<vinca::Plugin>> one_plugin(
    FakePlatform& platform, bool allow, std::vector<std::string>& asked)
{
    std::vector<std::unique_ptr<vinca::Plugin>> plugins;
    plugins.push_back(std::make_unique<RecordingPlugin>(platform, allow, asked));
    return plugins;
}

TEST(App, InstallsTheDefaultMenuBeforeThePluginsAndAnyWindow)
{
    std::vector<std::string> asked;
    AppRun run([&](FakePlatform& platform) { return one_plugin(platform, true, asked); });
    // A null script: only assembly and start-up run.
    ASSERT_TRUE(run.run(nullptr));
    FakePlatform* platform = run.platform;

    EXPECT_EQ(platform->log,
        (std::vector<std::string>{"initialize Lumora", "set_application_menu", "register_scheme vinca",
            "register_scheme ipc", "plugin sees a menu", "start_web_engine", "create_window main"}));
    ASSERT_TRUE(platform->menu);
    EXPECT_EQ(vinca::display_label(platform->menu->submenus[0].items[0].text), "About Lumora");
}

TEST(App, TheSystemsNameForTheProgramNamesTheItems)
{
    AppRun run;
    run.platform->name = std::nullopt;
    ASSERT_TRUE(run.run(nullptr));
    // With no system name, the item at index 7 keeps plain text "Quit" instead of a named label.
    EXPECT_EQ(run.platform->menu->submenus[0].items[7].text, "Quit");
    EXPECT_EQ(run.platform->menu->submenus[0].text, "Lumora") << "the submenu carries the package name";
}

TEST(App, AMenuTheBackendRefusesStopsTheStart)
{
    AppRun run;
    run.platform->refuse_menu = true;
    auto outcome = run.run(nullptr);
    ASSERT_FALSE(outcome);
    // The refusal is reported as a Build-stage failure, with a prefix added to the backend's
    // message.
    EXPECT_EQ(outcome.error().stage, vinca::RunError::Stage::Build);
    EXPECT_EQ(outcome.error().error.message, "cannot install the application menu: refused");
    EXPECT_EQ(run.platform->log.back(), "set_application_menu") << "nothing runs after the failure";
}

TEST(App, StandardItemsCarryOutTheirActions)
{
    struct Case {
        const char* submenu;
        const char* label;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Lumora", "About Lumora", {"show_about Lumora 1.0.0"}},
        {"Lumora", "Hide Lumora", {"minimize"}},
        {"Lumora", "Hide Others", {"hide_other_applications"}},
        {"Lumora", "Quit Lumora", {"quit"}},
        {"File", "Close Window", {"close"}},
        {"Window", "Close Window", {"close"}},
        {"Window", "Minimize", {"minimize"}},
        {"Window", "Zoom", {"toggle_maximize"}},
        {"View", "Toggle Full Screen", {"toggle_fullscreen"}},
        {"Edit", "Undo", {"edit 0"}},
        {"Edit", "Redo", {"edit 1"}},
        {"Edit", "Cut", {"edit 2"}},
        {"Edit", "Copy", {"edit 3"}},
        {"Edit", "Paste", {"edit 4"}},
        {"Edit", "Select All", {"edit 5"}},
        {"Lumora", "Services", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.submenu) + " > " + c.label);
        // A fresh app per case, so each action is seen against a clean log.
        AppRun run;
        std::vector<std::string> after;
        ASSERT_TRUE(run.run([&] {
            // Only log entries added after this point belong to the item's action.
            size_t before = run.platform->log.size();
            const auto& item = item_shown_as(*run.platform->menu, c.submenu, c.label);
            // The window's menu callback, which the framework wires up; "Services" produces no
            // backend call, and "Hide" maps to minimize.
            run.platform->windows.at(0)->on_menu_item(item);
            after.assign(run.platform->log.begin() + long(before), run.platform->log.end());
        }));
        EXPECT_EQ(after, c.expected);
    }
}

TEST(App, NavigationAsksEveryPluginAndKeepsRemoteDocumentsOffTheLocalScheme)
{
    struct Case {
        const char* address;
        const char* committed;
        bool redirect;
        bool plugin_allows;
        bool allowed;
        size_t asked;
    };
    const char* site = "https://127.0.0.1:9/page";
    // Columns: target, current committed document, whether it is a redirect, the plug-in's answer,
    // the expected outcome and how many plug-in asks happen. An unparsable address is allowed
    // without asking; a local-scheme target is refused before plug-ins are asked when the current
    // document is remote or "null", or when the navigation is a redirect.
    const Case cases[] = {
        {site, "", false, true, true, 1},
        {site, "", false, false, false, 1},
        {"not an address", "", false, false, true, 0},
        // The application's own first load, and local pages among themselves.
        {"vinca://localhost/index.html", "", false, true, true, 1},
        {"vinca://localhost/other", "vinca://localhost/index.html", false, true, true, 1},
        // A remote document, or a server's redirect, never reaches a local page.
        {"vinca://localhost/", site, false, true, false, 0},
        {"vinca://localhost/", "", true, true, false, 0},
        {"vinca://localhost/", "vinca://localhost/index.html", true, true, false, 0},
        {"vinca://localhost/", "null", false, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " from " + c.committed);
        std::vector<std::string> asked;
        AppRun run([&](FakePlatform& platform) { return one_plugin(platform, c.plugin_allows, asked); });
        // Starts opposite to the expectation, so a script that never ran fails the comparison.
        bool allowed = !c.allowed;
        ASSERT_TRUE(run.run([&] {
            allowed = run.platform->windows.at(0)->on_navigation({c.address, c.committed, c.redirect});
        }));
        EXPECT_EQ(allowed, c.allowed);
        EXPECT_EQ(asked.size(), c.asked);
        if (c.asked) {
            EXPECT_EQ(asked[0], std::string("main ") + c.address);
        }
    }
}

TEST(App, FileDragsBecomeFrameworkEvents)
{
    AppRun run;
    std::vector<vinca::Event> events;
    run.app->on_event([&](const vinca::Event& event) { events.push_back(event); });
    ASSERT_TRUE(run.run([&] {
        auto& report = run.platform->windows.at(0)->on_file_drag;
        // Enter and Drop carry paths and a position, Over only a position, and Leave no payload at
        // all.
        report({.phase = vinca::FileDrag::Phase::Enter, .paths = {"/tmp/a.png"}, .x = 10, .y = 20});
        report({.phase = vinca::FileDrag::Phase::Over, .x = 11, .y = 21});
        report({.phase = vinca::FileDrag::Phase::Drop, .paths = {"/tmp/a.png", "/tmp/b c.txt"}, .x = 12, .y = 22});
        report({.phase = vinca::FileDrag::Phase::Leave});
    }));
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "vinca://drag-enter");
    EXPECT_EQ(events[0].window_label, "main");
    EXPECT_EQ(events[0].payload, (nlohmann::json{{"paths", {"/tmp/a.png"}}, {"position", {{"x", 10}, {"y", 20}}}}));
    EXPECT_EQ(events[1].name, "vinca://drag-over");
    EXPECT_EQ(events[1].payload, (nlohmann::json{{"position", {{"x", 11}, {"y", 21}}}}));
    EXPECT_EQ(events[2].name, "vinca://drag-drop");
    EXPECT_EQ(events[2].payload["paths"], (nlohmann::json{"/tmp/a.png", "/tmp/b c.txt"}));
    EXPECT_EQ(events[3].name, "vinca://drag-leave");
    EXPECT_TRUE(events[3].payload.is_null());
}

} // namespace
