/*
 * Runs the built-in window and webview plug-ins on the fake platform and calls their command
 * handlers directly, as an admitted call from a chosen window would. Each answer's success flag
 * and JSON value are compared with what the fake record's screen state should yield.
 * WindowCommands::run builds the application from the embedded configuration, opens one window per
 * label, then runs the test body inside setup. call wraps the arguments in an Invoke and keeps
 * whatever the resolver receives. The last test checks that callbacks on a native window become
 * named framework events with their payloads.
 */
#include <gtest/gtest.h>

#include <optional>

#include "builtin/builtin_plugins.hpp"
#include "config/app_context.hpp"
#include "tests/unit/fake_platform.hpp"
#include "vinca/builder.hpp"

namespace {

using nlohmann::json;
using vinca::testing::FakeRecord;

// The defaulted == compares both flag and value, and PrintTo lets gtest show a failed Answer as
// "ok <json>" or "error <json>".
struct Answer {
    bool ok = false;
    json value;
    bool operator==(const Answer&) const = default;
};

void PrintTo(const Answer& answer, std::ostream* out)
{
    *out << (answer.ok ? "ok " : "error ") << answer.value.dump();
}

Answer ok(json value)
{
    return {true, std::move(value)};
}

Answer error(std::string text)
{
    return {false, std::move(text)};
}

// The built-in plug-ins on the fake backend, with windows of the given labels;
// drive runs inside the loop, where command handlers run.
class WindowCommands {
public:
    // drive runs inside setup, only after every labelled window exists. If a window cannot be
    // created, setup returns that error before drive runs, and the EXPECT_TRUE on builder.run
    // fails.
    void run(std::function<void(vinca::AppHandle&)> drive, std::vector<std::string> labels = {"main"})
    {
        auto context = lumora::config::build_context(lumora::config::embedded_assets());
        ASSERT_TRUE(context);
        vinca::Builder builder;
        builder.plugins(vinca::builtin::make_builtin_plugins());
        builder.setup([&](vinca::AppHandle& app) -> vinca::Result<void> {
            for (const std::string& label : labels) {
                if (auto window = app.create_window({.label = label, .url = vinca::WebviewUrl::app("/")}); !window)
                    return window.error();
            }
            drive(app);
            return {};
        });
        // The FakePlatform shares record, so tests can preset screen state through commands.record
        // before run and read it afterwards.
        EXPECT_TRUE(builder.run(std::move(context).value(), std::make_unique<vinca::testing::FakePlatform>(record)));
    }

    // Calls a command as an admitted call from the caller's window would.
    static Answer call(vinca::AppHandle& app, const std::string& plugin, const std::string& command,
        vinca::InvokeBody body = json::object(), std::string caller = "main")
    {
        // If the handler never resolves, answer stays empty and the call yields the error "(no
        // answer)". A bytes response is shown as the string "(bytes)".
        std::optional<Answer> answer;
        std::string full = "plugin:" + plugin + "|" + command;
        vinca::InvokeResolver resolver(full, [&](vinca::InvokeResponse response) {
            answer = Answer{response.outcome == vinca::InvokeResponse::Outcome::Ok,
                std::holds_alternative<json>(response.value) ? std::get<json>(response.value) : json("(bytes)")};
        });
        // The caller's label is used for both the window and the webview, with a local page
        // origin.
        vinca::Invoke invoke{{.cmd = full, .body = std::move(body)}, {caller, caller, vinca::PageOrigin::local()}, {},
            std::move(resolver)};
        // at() throws if the plug-in has no such command.
        app.plugin(plugin)->commands().at(command)(app, std::move(invoke));
        return answer.value_or(error("(no answer)"));
    }

    std::shared_ptr<FakeRecord> record = std::make_shared<FakeRecord>();
};

// Each monitor sits at y 0 and is 1080 tall. Its work area starts 30 lower and is 1050 tall, at
// the same x and width.
vinca::Monitor monitor(std::optional<std::string> name, int x, int width, double scale)
{
    return {std::move(name), scale, {{x, 0}, {width, 1080}}, {{x, 30}, {width, 1050}}};
}

TEST(WindowPlugin, ReportsEachStateFlagUnderItsOwnCommand)
{
    const std::pair<const char*, bool vinca::WindowState::*> flags[] = {
        {"is_always_on_top", &vinca::WindowState::always_on_top},
        {"is_closable", &vinca::WindowState::closable},
        {"is_decorated", &vinca::WindowState::decorated},
        {"is_enabled", &vinca::WindowState::enabled},
        {"is_focused", &vinca::WindowState::focused},
        {"is_fullscreen", &vinca::WindowState::fullscreen},
        {"is_maximizable", &vinca::WindowState::maximizable},
        {"is_maximized", &vinca::WindowState::maximized},
        {"is_minimizable", &vinca::WindowState::minimizable},
        {"is_minimized", &vinca::WindowState::minimized},
        {"is_resizable", &vinca::WindowState::resizable},
        {"is_visible", &vinca::WindowState::visible},
    };
    WindowCommands commands;
    commands.run([&](vinca::AppHandle& app) {
        for (auto [command, flag] : flags) {
            // Only this flag set: each command reads its own.
            commands.record->screen.state
                = {false, false, false, false, false, false, false, false, false, false, false, false};
            commands.record->screen.state.*flag = true;
            for (auto [other, other_flag] : flags) {
                EXPECT_EQ(WindowCommands::call(app, "window", other, json{{"label", "main"}}), ok(other == command))
                    << other << " while only " << command << " is set";
            }
        }
    });
}

TEST(WindowPlugin, AnswersValuesInThePagesShapes)
{
    WindowCommands commands;
    auto& screen = commands.record->screen;
    screen.title = "Lumora";
    screen.theme = vinca::Theme::Dark;
    // Inner geometry is at (110, 150) with size 2560×1700, outer at (100, 100) with size
    // 2580×1760, and the scale is 2.0. The cases expect these numbers back unchanged.
    screen.geometry = {{{110, 150}, {2560, 1700}}, {{100, 100}, {2580, 1760}}, 2.0};
    screen.webview = {{0, 52}, {2560, 1648}};
    // The first monitor has no name, so its JSON carries "name": null. primary_monitor answers
    // null even with two monitors present.
    screen.monitors = {monitor(std::nullopt, 0, 1920, 1.0), monitor("DP-2", 1920, 2560, 2.0)};
    screen.current_monitor = screen.monitors[1];
    screen.cursor = vinca::PhysicalPosition{-5, 7};
    json first = {{"name", nullptr}, {"scaleFactor", 1.0}, {"position", {{"x", 0}, {"y", 0}}},
        {"size", {{"width", 1920}, {"height", 1080}}},
        {"workArea", {{"position", {{"x", 0}, {"y", 30}}}, {"size", {{"width", 1920}, {"height", 1050}}}}}};
    json second = {{"name", "DP-2"}, {"scaleFactor", 2.0}, {"position", {{"x", 1920}, {"y", 0}}},
        {"size", {{"width", 2560}, {"height", 1080}}},
        {"workArea", {{"position", {{"x", 1920}, {"y", 30}}}, {"size", {{"width", 2560}, {"height", 1050}}}}}};

    // An empty object means no label, so each command reads the caller's window "main".
    const std::tuple<const char*, const char*, json, Answer> cases[] = {
        {"window", "title", json::object(), ok("Lumora")},
        {"window", "theme", json::object(), ok("dark")},
        {"window", "scale_factor", json::object(), ok(2.0)},
        {"window", "inner_position", json::object(), ok({{"x", 110}, {"y", 150}})},
        {"window", "outer_position", json::object(), ok({{"x", 100}, {"y", 100}})},
        {"window", "inner_size", json::object(), ok({{"width", 2560}, {"height", 1700}})},
        {"window", "outer_size", json{{"label", "main"}}, ok({{"width", 2580}, {"height", 1760}})},
        {"window", "get_all_windows", json::object(), ok({"main", "other"})},
        {"window", "current_monitor", json::object(), ok(second)},
        {"window", "primary_monitor", json::object(), ok(nullptr)},
        {"window", "cursor_position", json::object(), ok({{"x", -5}, {"y", 7}})},
        {"window", "available_monitors", json::object(), ok({first, second})},
        // Left and top edges belong to a monitor, right and bottom do not.
        {"window", "monitor_from_point", json{{"x", 1920}, {"y", 0}}, ok(second)},
        {"window", "monitor_from_point", json{{"x", 1919.5}, {"y", 1079}}, ok(first)},
        {"window", "monitor_from_point", json{{"x", 4480}, {"y", 0}}, ok(nullptr)},
        {"window", "monitor_from_point", json{{"x", 1e300}, {"y", -1e300}}, ok(nullptr)},
        {"webview", "get_all_webviews", json::object(),
            ok({{{"windowLabel", "main"}, {"label", "main"}}, {{"windowLabel", "other"}, {"label", "other"}}})},
        {"webview", "webview_position", json{{"label", "other"}}, ok({{"x", 0}, {"y", 52}})},
        {"webview", "webview_size", json::object(), ok({{"width", 2560}, {"height", 1648}})},
    };
    // Two windows, so get_all_windows lists both and the label "other" resolves.
    commands.run(
        [&](vinca::AppHandle& app) {
            for (const auto& [plugin, command, args, expected] : cases)
                EXPECT_EQ(WindowCommands::call(app, plugin, command, args), expected) << command << " " << args;
        },
        {"main", "other"});
}

TEST(WindowPlugin, RefusesBadArgumentsWithTheirReason)
{
    // The JSON library's own message is passed through after the "invalid args" prefix.
    const std::string wrong_type = "[json.exception.type_error.302] type must be string, but is number";
    const std::tuple<const char*, const char*, vinca::InvokeBody, Answer> cases[] = {
        {"window", "is_maximized", json{{"label", 5}},
            error("invalid args `label` for command `is_maximized`: " + wrong_type)},
        {"window", "is_maximized", vinca::Bytes{1, 2},
            error("invalid args `label` for command `is_maximized`: command is_maximized expected a value for key "
                  "label but the IPC call used a bytes payload")},
        {"window", "title", json{{"label", "nowhere"}}, error("no window labelled \"nowhere\"")},
        {"window", "inner_size", json{{"label", std::string(100000, 'x')}},
            error("no window labelled \"" + std::string(100000, 'x') + "\"")},
        {"webview", "webview_size", json{{"label", ""}}, error("no window labelled \"\"")},
        {"webview", "webview_position", json{{"label", json::array()}},
            error("invalid args `label` for command `webview_position`: "
                  "[json.exception.type_error.302] type must be string, but is array")},
        {"window", "monitor_from_point", json{{"x", 1}},
            error("invalid args `y` for command `monitor_from_point`: command monitor_from_point missing required key "
                  "y")},
        {"window", "monitor_from_point", json{{"x", "1"}, {"y", 1}},
            error("invalid args `x` for command `monitor_from_point`: "
                  "[json.exception.type_error.302] type must be number, but is string")},
        {"window", "activity_name", json::object(), error("activity_name is not available on linux")},
        {"window", "scene_identifier", json::object(), error("scene_identifier is not available on linux")},
        // Absent and null both mean the caller's own window.
        {"window", "is_visible", json{{"label", nullptr}}, ok(true)},
        {"window", "is_visible", json::array(), ok(true)},
    };
    WindowCommands commands;
    commands.run([&](vinca::AppHandle& app) {
        for (const auto& [plugin, command, body, expected] : cases)
            EXPECT_EQ(WindowCommands::call(app, plugin, command, body), expected) << command;
    });
}

// An error from the backend is passed through as the answer's text. Calls from a caller "closed",
// which was never created, are refused before any command acts.
TEST(WindowPlugin, AnswersCallsFromAWindowThatIsGoneWithAnError)
{
    WindowCommands commands;
    commands.record->screen.cursor = vinca::Error{"the display has no pointer"};
    commands.run([&](vinca::AppHandle& app) {
        EXPECT_EQ(WindowCommands::call(app, "window", "cursor_position"), error("the display has no pointer"));
        for (const char* command : {"current_monitor", "internal_toggle_maximize", "is_focused"}) {
            EXPECT_EQ(WindowCommands::call(app, "window", command, json::object(), "closed"),
                error("no window labelled \"closed\""))
                << command;
        }
    });
}

// The toggle acts on the caller's window. Once resizable is false it still answers ok but leaves
// the maximised state as it was.
TEST(WindowPlugin, TogglesTheCallersMaximisedStateOnlyWhenItCanBeResized)
{
    WindowCommands commands;
    auto& state = commands.record->screen.state;
    commands.run([&](vinca::AppHandle& app) {
        auto toggle = [&] { return WindowCommands::call(app, "window", "internal_toggle_maximize"); };
        EXPECT_EQ(toggle(), ok(nullptr));
        EXPECT_TRUE(state.maximized);
        EXPECT_EQ(WindowCommands::call(app, "window", "is_maximized", json{{"label", "main"}}), ok(true));
        EXPECT_EQ(toggle(), ok(nullptr));
        EXPECT_FALSE(state.maximized);
        state.resizable = false;
        EXPECT_EQ(toggle(), ok(nullptr));
        EXPECT_FALSE(state.maximized);
    });
}

TEST(WindowPlugin, LeavesTheDeveloperToolsUnhandled)
{
    WindowCommands commands;
    commands.run([&](vinca::AppHandle& app) {
        // The counts pin the whole command set: 28 window commands and 3 webview commands, none of
        // them the devtools toggle.
        EXPECT_FALSE(app.plugin("webview")->commands().contains("internal_toggle_devtools"));
        EXPECT_EQ(app.plugin("window")->commands().size(), 28u);
        EXPECT_EQ(app.plugin("webview")->commands().size(), 3u);
    });
}

// Events are collected in order and checked only after builder.run returns. Each must name the
// window "main" and carry the expected payload.
TEST(WindowEvents, TheBackendsReportsBecomeFrameworkEvents)
{
    WindowCommands commands;
    std::vector<vinca::Event> events;
    commands.run([&](vinca::AppHandle& app) {
        // The listener is registered before any callback fires, so all nine reports are captured.
        app.on_event([&](const vinca::Event& event) { events.push_back(event); });
        vinca::NativeWindow& window = *commands.record->native.at("main");
        window.on_resized({1280, 820});
        window.on_moved({-20, 40});
        window.on_focus_changed(true);
        window.on_focus_changed(false);
        window.on_scale_changed(2.0, {2560, 1640});
        window.on_theme_changed(vinca::Theme::Dark);
        window.on_theme_changed(vinca::Theme::Light);
        window.on_close_requested();
        window.on_destroyed();
    });
    const std::pair<const char*, json> expected[] = {
        {"vinca://resize", {{"width", 1280}, {"height", 820}}},
        {"vinca://move", {{"x", -20}, {"y", 40}}},
        {"vinca://focus", nullptr},
        {"vinca://blur", nullptr},
        {"vinca://scale-change", {{"scaleFactor", 2.0}, {"size", {{"width", 2560}, {"height", 1640}}}}},
        {"vinca://theme-changed", "dark"},
        {"vinca://theme-changed", "light"},
        {"vinca://close-requested", nullptr},
        {"vinca://destroyed", nullptr},
    };
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].name, expected[i].first);
        EXPECT_EQ(events[i].window_label, "main");
        EXPECT_EQ(events[i].payload, expected[i].second) << events[i].name;
    }
}

} // namespace
