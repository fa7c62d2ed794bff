/*
 * Runs whole applications on a fake platform to check how calls reach plug-in commands, both
 * through the ipc scheme and through window messages. The same probe plug-in class is registered
 * twice, as probe and as opener. Its commands echo the call, return bytes, throw, never answer, or
 * answer later from the runtime. Bridge builds the client's context, grants the probe commands to
 * window main, creates the windows during setup and runs the test's drive function there. Its
 * helpers feed requests in the way the backend does and fill shared slots from the loop, and tests
 * read those slots once run has returned.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "builtin/builtin_plugins.hpp"
#include "config/app_context.hpp"
#include "tests/unit/fake_platform.hpp"
#include "vinca/app.hpp"
#include "vinca/builder.hpp"

namespace {

using vinca::testing::FakePlatform;
using vinca::testing::FakeRecord;

// A plug-in whose commands show how the bridge hands calls over.
class ProbePlugin final : public vinca::Plugin {
public:
    explicit ProbePlugin(std::string name)
        : m_name(std::move(name))
    {
        // Resolves with a summary of what the bridge handed over. The body becomes JSON whether it
        // arrived as bytes or as JSON. The summary also holds the caller's window label, whether
        // the page origin is local, and the plug-in's global scope allow list. Tests read these
        // fields back.
        m_commands["echo"] = [](vinca::AppHandle&, vinca::Invoke invoke) {
            nlohmann::json body = std::holds_alternative<vinca::Bytes>(invoke.request.body)
                ? nlohmann::json(std::get<vinca::Bytes>(invoke.request.body))
                : std::get<nlohmann::json>(invoke.request.body);
            invoke.resolver.resolve(
                {{"cmd", invoke.request.cmd}, {"body", body}, {"window", invoke.caller.window_label},
                    {"local", invoke.caller.origin.kind == vinca::PageOrigin::Kind::Local},
                    {"global_scope", invoke.scopes.global.allow}});
        };
        // A copy of echo. Registered under opener, it shows which global scope the opener plug-in
        // receives.
        m_commands["open_url"] = m_commands["echo"];
        m_commands["bytes"] = [](vinca::AppHandle&, vinca::Invoke invoke) { invoke.resolver.resolve_bytes({1, 2, 3}); };
        // Tests expect the exception to come back as "Command … failed: boom" instead of ending
        // the run.
        m_commands["throw"] = [](vinca::AppHandle&, vinca::Invoke) { throw std::runtime_error("boom"); };
        // Never resolves. Tests expect the caller to get "ended without an answer" anyway.
        m_commands["drop"] = [](vinca::AppHandle&, vinca::Invoke) {};
        m_commands["later"] = [](vinca::AppHandle& app, vinca::Invoke invoke) {
            // The resolver is copied into the runtime task, so the answer arrives only after that
            // task runs. Tests drain the loop until the slot fills.
            app.runtime().spawn([resolver = invoke.resolver] { resolver.resolve("from the runtime"); });
        };
    }

    std::string_view name() const override { return m_name; }
    vinca::Result<void> initialize(vinca::AppHandle&, const nlohmann::json&) override { return {}; }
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

    void run(std::function<void(vinca::AppHandle&)> drive)
    {
        // The context built from the client's embedded assets must exist before any grant is
        // added.
        auto context = lumora::config::build_context(lumora::config::embedded_assets());
        ASSERT_TRUE(context);
        // Grants each probe command, under the key "plugin:probe|<command>", to windows matching
        // the pattern "main". The opener's open_url is not granted here, so any admission it gets
        // comes from the context itself.
        for (const char* command : {"echo", "bytes", "throw", "drop", "later"}) {
            context.value().permissions.allowed_commands[std::string("plugin:probe|") + command].push_back(
                {std::nullopt, {vinca::Pattern::compile("main").value()}, {}, std::nullopt});
        }
        vinca::Builder builder;
        builder.plugin(std::make_unique<ProbePlugin>("probe"));
        // Same class under the name opener, so calls to plugin:opener|… land on the probe's
        // handlers.
        builder.plugin(std::make_unique<ProbePlugin>("opener"));
        builder.plugins(vinca::builtin::make_builtin_plugins());
        // Windows are created in label order before drive runs, so drive can address any of them.
        // The first failed window aborts setup with its error.
        builder.setup([this, drive](vinca::AppHandle& app) -> vinca::Result<void> {
            for (const std::string& label : m_labels) {
                if (auto window = app.create_window({.label = label, .url = vinca::WebviewUrl::app("/")}); !window)
                    return window.error();
            }
            drive(app);
            return {};
        });
        // FakePlatform shares record with this object, so tests can inspect windows, schemes and
        // the loop after run returns.
        auto outcome = builder.run(std::move(context).value(), std::make_unique<FakePlatform>(record));
        EXPECT_TRUE(outcome);
    }

    // The invoke key, as the sender script in the bridge's world carries it.
    std::string key() const
    {
        // The second init script of the first window is the sender. The test at the end of this
        // file checks that only the first two scripts live in the bridge's world.
        const vinca::InitScript& sender = record->windows.at(0).init_scripts.at(1);
        EXPECT_EQ(sender.world, vinca::ScriptWorld::Bridge);
        const std::string marker = "var invokeKey = JSON.parse('\"";
        size_t start = sender.source.find(marker) + marker.size();
        // The key follows the marker and is 20 characters long, matching the invoke key's length.
        return sender.source.substr(start, 20);
    }

    // Hands one request to the ipc scheme as the backend does: the screen
    // first, then, if it let the request through, the handler with its body.
    std::shared_ptr<std::optional<Answer>> deliver(vinca::SchemeRequest request)
    {
        // Shared because the answer is written later by a loop task. An empty optional means the
        // request was never finished.
        auto slot = std::make_shared<std::optional<Answer>>();
        // Like the backend's responder, it finishes the request on the main loop.
        auto respond = [slot, record = record](vinca::SchemeResponse response) {
            Answer answer{response.status, "", response.body};
            for (const auto& [name, value] : response.headers) {
                if (name == "Vinca-Response")
                    answer.outcome = value;
            }
            // Posting instead of assigning means the slot fills only when the loop runs, as with
            // the backend's responder.
            record->loop.post([slot, answer] { *slot = answer; });
        };
        const auto& scheme = record->schemes.at("ipc");
        // The screen answers by itself when it can decide without the body, for example a
        // preflight, a wrong method or a wrong key. Otherwise the handler gets the request.
        if (auto answer = scheme.options.screen(request))
            respond(*answer);
        else
            scheme.handler(request, respond);
        return slot;
    }

    // Posts one call on the ipc scheme from a document of the sender's origin
    // while the window shows the committed address.
    std::shared_ptr<std::optional<Answer>> post(const std::string& command, std::string sender = "vinca://localhost",
        std::string label = "main", std::string key = {}, std::optional<std::string> committed = {})
    {
        std::string escaped;
        // Percent-escapes the separators, so "plugin:probe|echo" becomes "plugin%3Aprobe%7Cecho".
        // The scheme parser decodes them again.
        for (char c : command)
            escaped += c == '|' ? "%7C" : c == ':' ? "%3A" : std::string(1, c);
        return deliver({"POST", "ipc://localhost/" + escaped,
            {{"Content-Type", "application/json"}, {"Origin", sender}, {"Vinca-Callback", "1"}, {"Vinca-Error", "2"},
                {"Vinca-Invoke-Key", key.empty() ? this->key() : key}},
            "{\"a\":1}", label, committed.value_or(sender + "/")});
    }

    // Sends one message as the bridge's sender writes it, key first; the
    // reply lands in the returned slot.
    std::shared_ptr<std::optional<std::string>> message(
        const std::string& text, std::string committed = "vinca://localhost/", std::string label = "main")
    {
        auto slot = std::make_shared<std::optional<std::string>>();
        // Goes to the native view of the window with that label. The reply callback writes the
        // slot directly.
        record->native.at(label)->on_ipc_message(text, committed, [slot](std::string reply) { *slot = reply; });
        return slot;
    }

    std::string message_text(const std::string& command, const std::string& document, nlohmann::json payload = {})
    {
        // The head is [command, callback id 11, error id 22, options carrying headers]. The
        // message lines are key, document address, head and payload, in that order. The default
        // payload {} is JSON null and dumps as "null".
        nlohmann::json head = {command, 11, 22, {{"headers", {{"X-A", "1"}}}}};
        return key() + "\n" + document + "\n" + head.dump() + "\n" + payload.dump();
    }

    std::shared_ptr<FakeRecord> record = std::make_shared<FakeRecord>();

private:
    std::vector<std::string> m_labels;
};

std::string json(const char* text)
{
    // JSON-encodes a string, so json("boom") is "\"boom\"". Error bodies are compared in this
    // serialized form.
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
    const char* local = "vinca://localhost";
    const char* site = "https://127.0.0.1:48443";
    // Every case expects status 200 with the outcome in the Vinca-Response header. The order of
    // the cases shows that the ACL decides before the command lookup does. Refused commands never
    // read "not found", while admitted commands without a handler do.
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
        {"plugin:__VINCA_CHANNEL__|fetch", site, "error", json("missing or invalid Vinca-Channel-Id header")},
        // Bare commands need admission only from remote pages.
        {"greet", local, "error", json("Command greet not found")},
        {"greet", site, "error", json("Command greet not allowed by ACL")},
        {"plugin:probe|bytes", local, "ok", std::string("\x01\x02\x03")},
        {"plugin:probe|throw", local, "error", json("Command plugin:probe|throw failed: boom")},
        {"plugin:probe|drop", local, "error", json("Command plugin:probe|drop ended without an answer")},
    };
    Bridge bridge;
    std::vector<std::shared_ptr<std::optional<Answer>>> answers;
    // All calls are posted from inside the running loop. Their answers are compared only after run
    // returns.
    bridge.run([&](vinca::AppHandle&) {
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
    // Labels that contain, extend or differ in case from "main" check that the grant's pattern
    // matches the whole label with case intact.
    Bridge bridge({"main", "main2", "Main", "xmain"});
    std::map<std::string, std::shared_ptr<std::optional<Answer>>> answers;
    bridge.run([&](vinca::AppHandle&) {
        for (const char* label : {"main", "main2", "Main", "xmain"})
            answers[label] = bridge.post("plugin:probe|echo", "vinca://localhost", label);
        answers["later"] = bridge.post("plugin:probe|later");
        answers["opener"] = bridge.post("plugin:opener|open_url");
        // Only the later call needs the runtime. Draining keeps the loop running until its answer
        // has been posted.
        bridge.record->loop.drain_until([&] { return answers["later"]->has_value(); });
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
    // The expected list is the opener's global scope from the client's context, passed through
    // unchanged by the echo handler.
    EXPECT_EQ(nlohmann::json::parse(answers["opener"]->value().body)["global_scope"],
        nlohmann::json::parse(R"([{"url":"mailto:*"},{"url":"tel:*"},{"url":"http://*"},{"url":"https://*"}])"));
}

TEST(Bridge, JudgesEachCallByItsSenderAndTheDocumentTheWindowShows)
{
    struct Case {
        const char* sender;
        const char* committed;
        bool admitted;
    };
    // Admission needs a local sender and a window still committed to a local document. The scheme
    // path and the message path must agree on every case.
    const Case cases[] = {
        {"vinca://localhost", "vinca://localhost/index.html", true},
        // A message names the document's own address.
        {"vinca://localhost/index.html", "vinca://localhost/index.html", true},
        // A remote document whose calls are still in flight when the window has moved on.
        {"https://127.0.0.1:48443", "vinca://localhost/index.html", false},
        // A local call answered only while a local document is shown.
        {"vinca://localhost", "https://127.0.0.1:48443/", false},
        {"vinca://localhost", "", false},
        // Sandboxed and opaque documents.
        {"null", "vinca://localhost/index.html", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sender) + " in " + c.committed);
        // A fresh application per case keeps one case's window state from leaking into the next.
        Bridge bridge;
        std::shared_ptr<std::optional<Answer>> scheme;
        std::shared_ptr<std::optional<std::string>> message;
        bridge.run([&](vinca::AppHandle&) {
            scheme = bridge.post("plugin:probe|echo", c.sender, "main", {}, c.committed);
            message = bridge.message(bridge.message_text("plugin:probe|echo", c.sender), c.committed);
        });
        ASSERT_TRUE(*scheme);
        ASSERT_TRUE(*message);
        EXPECT_EQ(scheme->value().outcome, c.admitted ? "ok" : "error");
        // Message replies start with "1" for ok and "0" for error, followed by the JSON value.
        EXPECT_EQ(message->value().substr(0, 1), c.admitted ? "1" : "0");
        if (!c.admitted) {
            EXPECT_EQ(scheme->value().body, json("Command plugin:probe|echo not allowed by ACL"));
            EXPECT_EQ(message->value(), "0" + json("Command plugin:probe|echo not allowed by ACL"));
        }
    }
}

TEST(Bridge, RefusesAWrongInvokeKeyEmptilyAndReportsItAtMostOnceASecond)
{
    Bridge bridge;
    std::vector<std::shared_ptr<std::optional<Answer>>> answers;
    std::vector<std::shared_ptr<std::optional<std::string>>> replies;
    ::testing::internal::CaptureStderr();
    bridge.run([&](vinca::AppHandle&) {
        std::string wrong = bridge.key();
        // Flipping one character keeps the length and alphabet but breaks the match.
        wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
        // A hundred refusals arrive within one run, yet the captured text must hold a single
        // report line.
        for (int i = 0; i < 100; ++i)
            answers.push_back(bridge.post("plugin:probe|echo", "vinca://localhost", "main", wrong));
        std::string text = bridge.message_text("plugin:probe|echo", "vinca://localhost/");
        // Swaps only the key line of an otherwise valid message. The bare "not json" and a JSON
        // object without a key line must be refused the same silent way.
        replies.push_back(bridge.message(std::string(text).replace(text.find(bridge.key()), 20, wrong)));
        replies.push_back(bridge.message("not json"));
        replies.push_back(bridge.message(R"({"cmd":"plugin:probe|echo","callback":1,"error":2})"));
    });
    std::string errors = ::testing::internal::GetCapturedStderr();
    for (const auto& answer : answers) {
        // A refusal still finishes each request, with 403, no body and no outcome header.
        ASSERT_TRUE(*answer) << "every refused call is finished";
        EXPECT_EQ(answer->value().status, 403);
        EXPECT_EQ(answer->value().body, "");
        EXPECT_EQ(answer->value().outcome, "");
    }
    for (const auto& reply : replies) {
        ASSERT_TRUE(*reply);
        EXPECT_EQ(reply->value(), "");
    }
    EXPECT_EQ(errors, "vinca: refused an IPC call with a wrong invoke key\n");
}

TEST(Bridge, AnswersTheScreenBeforeTheKeyAndTheRestAfterIt)
{
    Bridge bridge;
    std::map<std::string, std::shared_ptr<std::optional<Answer>>> answers;
    bridge.run([&](vinca::AppHandle&) {
        // Requests are built by hand to set the method, the body and the too-large flag directly.
        std::string key = bridge.key();
        auto request = [&](std::string method, std::string body, std::string wrong_key = {}) {
            return vinca::SchemeRequest{std::move(method), "ipc://localhost/plugin%3Aprobe%7Cecho",
                {{"Origin", "vinca://localhost"}, {"Vinca-Callback", "1"}, {"Vinca-Error", "2"},
                    {"Vinca-Invoke-Key", wrong_key.empty() ? key : wrong_key}},
                std::move(body), "main", "vinca://localhost/"};
        };
        answers["get"] = bridge.deliver(request("GET", ""));
        // A wrong key with a broken body yields 403, not 400, so the key is checked before the
        // body is read.
        answers["wrong key, bad body"] = bridge.deliver(request("POST", "{", "0000000000000000000x"));
        answers["bad body"] = bridge.deliver(request("POST", "{"));
        // 100000 brackets of nesting, far past the 256-level limit. The depth check must refuse it
        // without parsing.
        answers["deep body"] = bridge.deliver(request("POST", std::string(100000, '[') + std::string(100000, ']')));
        vinca::SchemeRequest large = request("POST", "");
        // Only the flag is set and the body stays empty, so the 413 comes from the flag and not
        // from the body's real size.
        large.body_too_large = true;
        answers["large body"] = bridge.deliver(large);
    });
    auto expect = [&](const std::string& name, int status, const std::string& body) {
        ASSERT_TRUE(*answers[name]) << name;
        EXPECT_EQ(answers[name]->value().status, status) << name;
        EXPECT_EQ(answers[name]->value().body, body) << name;
    };
    expect("get", 405, "only POST and OPTIONS are allowed");
    expect("wrong key, bad body", 403, "");
    expect("bad body", 400, "the request body is not valid JSON");
    expect("deep body", 400, "the request body nests deeper than 256 levels");
    expect("large body", 413, "the request body is larger than 16777216 bytes");
}

TEST(Bridge, AnswersMessagesThroughTheirReply)
{
    Bridge bridge;
    std::vector<std::shared_ptr<std::optional<std::string>>> replies;
    bridge.run([&](vinca::AppHandle&) {
        replies.push_back(bridge.message(bridge.message_text("plugin:probe|echo", "vinca://localhost/", {{"b", 2}})));
        replies.push_back(bridge.message(bridge.message_text("plugin:probe|bytes", "vinca://localhost/")));
        std::string start = bridge.key() + "\nvinca://localhost/\n";
        // A head whose command is a number. The reply still reaches this message's callback and
        // not ids 11 and 22.
        replies.push_back(bridge.message(start + "[5,11,22,null]\n{}"));
        replies.push_back(bridge.message(
            start + "[\"plugin:probe|echo\",11,22,null]\n" + std::string(1000000, '[') + std::string(1000000, ']')));
    });
    ASSERT_EQ(replies.size(), 4u);
    for (const auto& reply : replies)
        ASSERT_TRUE(*reply);
    EXPECT_TRUE(replies[0]->value().starts_with("1{")) << replies[0]->value();
    EXPECT_NE(replies[0]->value().find(R"("body":{"b":2})"), std::string::npos) << replies[0]->value();
    // Bytes come back through messages as a JSON array of numbers.
    EXPECT_EQ(replies[1]->value(), "1[1,2,3]");
    EXPECT_EQ(replies[2]->value(), "0" + json("the message has no command name"))
        << "a reply goes to the call it answers, whatever its callback ids";
    EXPECT_EQ(replies[3]->value(), "0" + json("the message's body nests deeper than 256 levels"));
}

TEST(Bridge, GivesEveryWindowTheFrameworkScriptsFirstAndRegistersTheSchemes)
{
    Bridge bridge;
    bridge.run([](vinca::AppHandle&) {});
    const auto& scripts = bridge.record->windows.at(0).init_scripts;
    // Thirteen scripts are expected. The first two run in the bridge's world and the rest in the
    // page's world, all limited to the main frame.
    ASSERT_EQ(scripts.size(), 13u);
    EXPECT_EQ(scripts[0].source, "/* engine shim */");
    for (size_t i = 0; i < scripts.size(); ++i) {
        EXPECT_EQ(scripts[i].world, i < 2 ? vinca::ScriptWorld::Bridge : vinca::ScriptWorld::Page) << i;
        EXPECT_EQ(scripts[i].scope, vinca::FrameScope::MainFrameOnly) << i;
        if (i >= 2) {
            // The key may appear only in bridge-world scripts, so page scripts cannot read it.
            EXPECT_EQ(scripts[i].source.find(bridge.key()), std::string::npos) << "no page script holds the key";
        }
    }
    EXPECT_TRUE(scripts[7].source.starts_with(
        "(function () { Object.defineProperty(window.__VINCA_INTERNALS__.plugins, 'path'"));
    EXPECT_TRUE(scripts[11].source.starts_with("// The bridge's page API")) << "after the four plug-in scripts";
    EXPECT_TRUE(scripts[12].source.starts_with("// The opener's page API"));

    const auto& ipc = bridge.record->schemes.at("ipc").options;
    // The ipc scheme is registered as secure with CORS. The app's own vinca scheme is not
    // registered as secure.
    EXPECT_TRUE(ipc.secure);
    EXPECT_TRUE(ipc.cors_enabled);
    EXPECT_FALSE(bridge.record->schemes.at("vinca").options.secure);
}

} // namespace
