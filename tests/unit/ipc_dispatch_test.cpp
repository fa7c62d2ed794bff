#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "config/app_context.hpp"
#include "tests/unit/fake_platform.hpp"
#include "vinca/app.hpp"

namespace {

using vinca::testing::FakePlatform;
using vinca::testing::FakeRecord;

// A plug-in whose commands show how the bridge hands calls over.
class ProbePlugin final : public vinca::Plugin {
public:
    explicit ProbePlugin(std::string name)
        : m_name(std::move(name))
    {
        m_commands["echo"] = [](vinca::App&, vinca::Invoke invoke) {
            nlohmann::json body = std::holds_alternative<vinca::Bytes>(invoke.request.body)
                ? nlohmann::json(std::get<vinca::Bytes>(invoke.request.body))
                : std::get<nlohmann::json>(invoke.request.body);
            invoke.resolver.resolve(
                {{"cmd", invoke.request.cmd}, {"body", body}, {"window", invoke.caller.window_label},
                    {"local", invoke.caller.origin.kind == vinca::PageOrigin::Kind::Local},
                    {"global_scope", invoke.scopes.global.allow}});
        };
        m_commands["open_url"] = m_commands["echo"];
        m_commands["bytes"] = [](vinca::App&, vinca::Invoke invoke) { invoke.resolver.resolve_bytes({1, 2, 3}); };
        m_commands["throw"] = [](vinca::App&, vinca::Invoke) { throw std::runtime_error("boom"); };
        m_commands["drop"] = [](vinca::App&, vinca::Invoke) {};
        m_commands["later"] = [](vinca::App& app, vinca::Invoke invoke) {
            app.runtime().spawn([resolver = invoke.resolver] { resolver.resolve("from the runtime"); });
        };
    }

    std::string_view name() const override { return m_name; }
    vinca::Result<void> initialize(vinca::App&, const nlohmann::json&) override { return {}; }
    const vinca::CommandTable& commands() const override { return m_commands; }

private:
    std::string m_name;
    vinca::CommandTable m_commands;
};

struct Answer {
    int status = 0;
    std::string outcome; // the Vinca-Response header, "" when absent
    std::string body;
};

// Runs an application on the fake backend with the client's context, the
// probe's commands granted to window "main", and windows with the given
// labels; drive is called inside the running loop.
class Bridge {
public:
    explicit Bridge(std::vector<std::string> labels = {"main"})
        : m_labels(std::move(labels))
    {
    }

    void run(std::function<void(vinca::App&)> drive)
    {
        auto context = lumora::config::build_context(lumora::config::embedded_assets());
        ASSERT_TRUE(context);
        for (const char* command : {"echo", "bytes", "throw", "drop", "later"}) {
            context.value().permissions.allowed_commands[std::string("plugin:probe|") + command].push_back(
                {std::nullopt, {vinca::Pattern::compile("main").value()}, {}, std::nullopt});
        }
        vinca::Builder builder;
        builder.plugin(std::make_unique<ProbePlugin>("probe"));
        builder.plugin(std::make_unique<ProbePlugin>("opener"));
        builder.setup([this, drive](vinca::App& app) -> vinca::Result<void> {
            for (const std::string& label : m_labels) {
                if (auto window = app.create_window({.label = label, .url = vinca::WebviewUrl::app("/")}); !window)
                    return window.error();
            }
            drive(app);
            return {};
        });
        auto outcome = builder.run(std::move(context).value(), std::make_unique<FakePlatform>(record));
        EXPECT_TRUE(outcome);
    }

    // The invoke key, as the transport script carries it.
    std::string key() const
    {
        const std::string& transport = record->windows.at(0).init_scripts.at(2).source;
        const std::string marker = "var invokeKey = JSON.parse('\"";
        size_t start = transport.find(marker) + marker.size();
        return transport.substr(start, 20);
    }

    // Posts one call on the ipc scheme; the answer lands in the returned slot.
    std::shared_ptr<std::optional<Answer>> post(const std::string& command, std::string page_url = "vinca://localhost/",
        std::string label = "main", std::string key = {})
    {
        auto slot = std::make_shared<std::optional<Answer>>();
        std::string escaped;
        for (char c : command)
            escaped += c == '|' ? "%7C" : c == ':' ? "%3A" : std::string(1, c);
        vinca::SchemeRequest request{"POST", "ipc://localhost/" + escaped,
            {{"Content-Type", "application/json"}, {"Origin", page_url}, {"Vinca-Callback", "1"}, {"Vinca-Error", "2"},
                {"Vinca-Invoke-Key", key.empty() ? this->key() : key}},
            "{\"a\":1}", label, page_url};
        record->schemes.at("ipc").handler(request, [slot](vinca::SchemeResponse response) {
            Answer answer{response.status, "", response.body};
            for (const auto& [name, value] : response.headers) {
                if (name == "Vinca-Response")
                    answer.outcome = value;
            }
            *slot = answer;
        });
        return slot;
    }

    std::shared_ptr<FakeRecord> record = std::make_shared<FakeRecord>();

private:
    std::vector<std::string> m_labels;
};

std::string json(const char* text)
{
    return nlohmann::json(text).dump();
}

TEST(Bridge, DecidesEveryCallBeforeLookingForItsCommand)
{
    struct Case {
        const char* command;
        const char* page;
        const char* outcome;
        std::string body;
    };
    const char* local = "vinca://localhost/index.html";
    const char* site = "https://127.0.0.1:48443/";
    const Case cases[] = {
        {"plugin:probe|echo", site, "error", json("Command plugin:probe|echo not allowed by ACL")},
        {"plugin:opener|open_url", site, "error", json("Command plugin:opener|open_url not allowed by ACL")},
        {"plugin:window|is_maximized", site, "error", json("Command plugin:window|is_maximized not allowed by ACL")},
        // Not in the allowed map: refused, never reported as missing.
        {"plugin:window|close", local, "error", json("Command plugin:window|close not allowed by ACL")},
        {"plugin:opener|open_path", local, "error", json("Command plugin:opener|open_path not allowed by ACL")},
        {"plugin:nothing|at_all", local, "error", json("Command plugin:nothing|at_all not allowed by ACL")},
        // Admitted, but without a handler.
        {"plugin:webview|internal_toggle_devtools", local, "error", json("Command internal_toggle_devtools not found")},
        // The channel fetch needs no grant, from any page.
        {"plugin:__VINCA_CHANNEL__|fetch", site, "error", json("Command fetch not found")},
        // Bare commands need admission only from remote pages.
        {"greet", local, "error", json("Command greet not found")},
        {"greet", site, "error", json("Command greet not allowed by ACL")},
        {"plugin:probe|bytes", local, "ok", std::string("\x01\x02\x03")},
        {"plugin:probe|throw", local, "error", json("Command plugin:probe|throw failed: boom")},
        {"plugin:probe|drop", local, "error", json("Command plugin:probe|drop ended without an answer")},
    };
    Bridge bridge;
    std::vector<std::shared_ptr<std::optional<Answer>>> answers;
    bridge.run([&](vinca::App&) {
        for (const Case& c : cases)
            answers.push_back(bridge.post(c.command, c.page));
    });
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(*answers[i]) << cases[i].command;
        EXPECT_EQ(answers[i]->value().status, 200) << cases[i].command;
        EXPECT_EQ(answers[i]->value().outcome, cases[i].outcome) << cases[i].command;
        EXPECT_EQ(answers[i]->value().body, cases[i].body) << cases[i].command;
    }
}

TEST(Bridge, AdmitsLocalPagesOfWindowMainOnly)
{
    Bridge bridge({"main", "main2", "Main", "xmain"});
    std::map<std::string, std::shared_ptr<std::optional<Answer>>> answers;
    bridge.run([&](vinca::App&) {
        for (const char* label : {"main", "main2", "Main", "xmain"})
            answers[label] = bridge.post("plugin:probe|echo", "vinca://localhost/", label);
        answers["later"] = bridge.post("plugin:probe|later");
        answers["opener"] = bridge.post("plugin:opener|open_url");
    });

    ASSERT_TRUE(*answers["main"]);
    auto echoed = nlohmann::json::parse(answers["main"]->value().body);
    EXPECT_EQ(answers["main"]->value().outcome, "ok");
    EXPECT_EQ(echoed["cmd"], "plugin:probe|echo");
    EXPECT_EQ(echoed["body"], nlohmann::json({{"a", 1}}));
    EXPECT_EQ(echoed["window"], "main");
    EXPECT_EQ(echoed["local"], true);
    for (const char* label : {"main2", "Main", "xmain"}) {
        ASSERT_TRUE(*answers[label]) << label;
        EXPECT_EQ(answers[label]->value().body, json("Command plugin:probe|echo not allowed by ACL")) << label;
    }
    ASSERT_TRUE(*answers["later"]);
    EXPECT_EQ(answers["later"]->value().body, json("from the runtime"));

    // An admitted command receives its plug-in's global scope.
    ASSERT_TRUE(*answers["opener"]);
    EXPECT_EQ(nlohmann::json::parse(answers["opener"]->value().body)["global_scope"],
        nlohmann::json::parse(R"([{"url":"mailto:*"},{"url":"tel:*"},{"url":"http://*"},{"url":"https://*"}])"));
}

TEST(Bridge, GivesNoAnswerToAWrongInvokeKey)
{
    Bridge bridge;
    std::shared_ptr<std::optional<Answer>> answer;
    ::testing::internal::CaptureStderr();
    bridge.run([&](vinca::App&) {
        std::string wrong = bridge.key();
        wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
        answer = bridge.post("plugin:probe|echo", "vinca://localhost/", "main", wrong);
        bridge.record->native.at("main")->on_ipc_message(
            R"({"cmd":"plugin:probe|echo","callback":1,"error":2,"__VINCA_INVOKE_KEY__":"wrong"})",
            "vinca://localhost/");
        bridge.record->native.at("main")->on_ipc_message("not json", "vinca://localhost/");
    });
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(*answer);
    EXPECT_TRUE(bridge.record->evaluated["main"].empty());
    const std::string line = "vinca: refused an IPC call with a wrong invoke key\n";
    EXPECT_EQ(errors, line + line + line);
}

TEST(Bridge, AnswersMessagesByRunningTheCallbackInThePage)
{
    Bridge bridge;
    bridge.run([&](vinca::App&) {
        auto send = [&](const std::string& command, const std::string& page) {
            nlohmann::json message = {{"cmd", command}, {"callback", 11}, {"error", 22}, {"payload", {{"b", 2}}},
                {"options", {{"headers", {{"X-A", "1"}}}, {"customProtocolIpcBlocked", true}}},
                {"__VINCA_INVOKE_KEY__", bridge.key()}};
            bridge.record->native.at("main")->on_ipc_message(message.dump(), page);
        };
        send("plugin:probe|echo", "vinca://localhost/");
        send("plugin:probe|echo", "https://127.0.0.1:48443/");
        bridge.record->native.at("main")->on_ipc_message(
            R"({"cmd":5,"callback":11,"error":22,"__VINCA_INVOKE_KEY__":")" + bridge.key() + "\"}",
            "vinca://localhost/");
    });
    const auto& scripts = bridge.record->evaluated["main"];
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_TRUE(scripts[0].starts_with("window.__VINCA_INTERNALS__.runCallback(11, {")) << scripts[0];
    EXPECT_NE(scripts[0].find(R"("body":{"b":2})"), std::string::npos) << scripts[0];
    EXPECT_EQ(
        scripts[1], "window.__VINCA_INTERNALS__.runCallback(22, \"Command plugin:probe|echo not allowed by ACL\")");
    EXPECT_EQ(scripts[2], "window.__VINCA_INTERNALS__.runCallback(22, \"the message has no command name\")");
}

TEST(Bridge, GivesEveryWindowTheFrameworkScriptsFirstAndRegistersTheSchemes)
{
    Bridge bridge;
    bridge.run([](vinca::App&) {});
    const auto& scripts = bridge.record->windows.at(0).init_scripts;
    ASSERT_GE(scripts.size(), 9u);
    EXPECT_EQ(scripts[0].source, "/* engine shim */");
    EXPECT_TRUE(scripts[5].source.starts_with(
        "(function () { Object.defineProperty(window.__VINCA_INTERNALS__.plugins, 'path'"));
    EXPECT_TRUE(scripts[9].source.starts_with("// The bridge's page API")) << "after the four plug-in scripts";
    EXPECT_TRUE(scripts[10].source.starts_with("// The opener's page API"));
    EXPECT_EQ(scripts.size(), 11u);

    const auto& ipc = bridge.record->schemes.at("ipc").options;
    EXPECT_TRUE(ipc.secure);
    EXPECT_TRUE(ipc.cors_enabled);
    EXPECT_FALSE(bridge.record->schemes.at("vinca").options.secure);
}

} // namespace
