// Resource tables, channels and event listeners in a running application on
// the fake backend: what belongs to which webview, and what goes with a
// replaced document or a destroyed window.
#include <gtest/gtest.h>

#include "tests/unit/running_app.hpp"
#include "vinca/channel.hpp"

namespace {

using vinca::testing::call;
using vinca::testing::FakeRecord;
using vinca::testing::Outcome;
using vinca::testing::run_app;

// A resource that says when it is released.
class Tracked final : public vinca::Resource {
public:
    // The counter is shared with the test, which keeps its own pointer, so the count can still be
    // read after every Tracked is gone.
    explicit Tracked(std::shared_ptr<int> releases)
        : m_releases(std::move(releases))
    {
    }
    // Each Tracked adds one when its last owner lets it go, so the counter equals the number of
    // resources released so far.
    ~Tracked() override { ++*m_releases; }

private:
    std::shared_ptr<int> m_releases;
};

// Counts the scripts evaluated in the webview with this label that contain text; a webview that
// has evaluated nothing gives 0.
size_t scripts_with(const FakeRecord& record, const std::string& label, std::string_view text)
{
    auto scripts = record.evaluated.find(label);
    if (scripts == record.evaluated.end())
        return 0;
    return std::count_if(scripts->second.begin(), scripts->second.end(),
        [&](const std::string& script) { return script.find(text) != std::string::npos; });
}

// One resource goes into "other" and one into "main". The cases run in order: closing other's id
// from "main" fails while it still exists, malformed ids fail, the real close succeeds, and
// closing it again fails because it is gone.
TEST(PageObjects, AWebviewClosesOnlyItsOwnResources)
{
    auto record = std::make_shared<FakeRecord>();
    auto releases = std::make_shared<int>(0);
    run_app(record, [&](vinca::AppHandle& app) {
        vinca::ResourceId rid = app.resources("other").add(std::make_shared<Tracked>(releases));
        vinca::ResourceId next = app.resources("main").add(std::make_shared<Tracked>(releases));
        // Ids come from one sequence, so the two webviews' resources never share a number.
        EXPECT_NE(rid, next) << "numbers are unique across webviews";

        struct Case {
            nlohmann::json args;
            const char* label;
            bool ok;
            std::string error;
        };
        // Every malformed-argument error begins with this text; only the start is compared, so the
        // detail after the colon may vary, except for the missing-key case, which checks it too.
        const std::string wrong = "invalid args `rid` for command `close`: ";
        // 4294967296 is one past the largest 32-bit unsigned value, so it is refused like -1, 1.5
        // and "1".
        const Case cases[] = {
            {{{"rid", rid}}, "main", false, "no resource with id " + std::to_string(rid) + " in this webview"},
            {{{"rid", -1}}, "other", false, wrong},
            {{{"rid", 1.5}}, "other", false, wrong},
            {{{"rid", "1"}}, "other", false, wrong},
            {{{"rid", 4294967296}}, "other", false, wrong},
            {nlohmann::json::object(), "other", false, wrong + "command close missing required key rid"},
            {{{"rid", rid}}, "other", true, ""},
            {{{"rid", rid}}, "other", false, "no resource with id " + std::to_string(rid) + " in this webview"},
        };
        for (const Case& c : cases) {
            Outcome outcome = call(app, "resources", "close", c.args, c.label);
            EXPECT_EQ(outcome.ok, c.ok) << c.args.dump() << " from " << c.label;
            if (!c.ok) {
                EXPECT_TRUE(outcome.value.get<std::string>().starts_with(c.error)) << outcome.value.dump();
            }
        }
        // Only the one closed resource is released; main's resource is still in its table.
        EXPECT_EQ(*releases, 1);
        EXPECT_EQ(app.resources("main").size(), 1u);
    });
    // After run_app returns the application has ended, which releases main's resource too: 1 + 1 =
    // 2.
    EXPECT_EQ(*releases, 2) << "the rest go when the application ends";
}

TEST(PageObjects, ANewDocumentOrAClosedWindowReleasesWhatThePageMade)
{
    auto record = std::make_shared<FakeRecord>();
    auto releases = std::make_shared<int>(0);
    run_app(record, [&](vinca::AppHandle& app) {
        // Two resources go to "main" and one to "other", so releases are counted per webview
        // below.
        for (const char* label : {"main", "main", "other"})
            app.resources(label).add(std::make_shared<Tracked>(releases));
        ASSERT_TRUE(call(app, "event", "listen", {{"event", "e"}, {"target", {{"kind", "Any"}}}, {"handler", 5}}).ok);
        record->native.at("main")->on_document_replaced();
        // The two resources made for "main" are released by replacing its document.
        EXPECT_EQ(*releases, 2);
        EXPECT_EQ(app.event_listeners().count("main"), 0u);
        EXPECT_EQ(app.resources("other").size(), 1u) << "another webview keeps its own";

        record->native.at("other")->on_destroyed();
        // The count is read inside a run_on_main_thread task rather than right away, so the
        // release is expected only once that task runs.
        app.run_on_main_thread([&] { EXPECT_EQ(*releases, 3) << "released with the window"; });
    });
}

TEST(PageObjects, ChannelsDeliverInOrderUntilTheirDocumentIsReplaced)
{
    auto record = std::make_shared<FakeRecord>();
    std::optional<vinca::ChannelPayload> fetched;
    std::optional<vinca::ChannelPayload> fetched_twice;
    run_app(record, [&](vinca::AppHandle& app) {
        // Refused: a number, an empty id, a non-digit, a trailing space, an id too large, and a
        // wrong prefix.
        for (const nlohmann::json& bad : {nlohmann::json(7), nlohmann::json("__CHANNEL__:"),
                 nlohmann::json("__CHANNEL__:x1"), nlohmann::json("__CHANNEL__:1 "),
                 nlohmann::json("__CHANNEL__:99999999999"), nlohmann::json("CHANNEL:1")})
            EXPECT_FALSE(vinca::Channel::from_argument(app, "main", bad)) << bad.dump();

        // The document is replaced before the channel is made, showing that a channel from the new
        // page still delivers.
        record->native.at("main")->on_document_replaced();
        auto channel = vinca::Channel::from_argument(app, "main", "__CHANNEL__:42").value();
        channel.send({{"quote", "it's"}});
        // One character past inline_limit, so the script carries only the index and the text waits
        // to be fetched.
        channel.send(std::string(vinca::ChannelHub::inline_limit + 1, 'x'));
        // The page handed the same channel to another command.
        vinca::Channel::from_argument(app, "main", "__CHANNEL__:42").value().send_bytes({1, 2, 3});
        // record and channel are copied because the task runs later; fetched and fetched_twice are
        // captured by reference and checked after run_app returns.
        app.run_on_main_thread([&app, record, channel, &fetched, &fetched_twice] {
            const auto& scripts = record->evaluated.at("main");
            ASSERT_EQ(scripts.size(), 3u);
            // The JSON goes into a single-quoted JavaScript string, so its apostrophe is escaped.
            EXPECT_NE(scripts[0].find("runCallback(42, { index: 0, message: JSON.parse('{\"quote\":\"it\\'s\"}') })"),
                std::string::npos)
                << scripts[0];
            EXPECT_NE(scripts[1].find("index: 1"), std::string::npos) << "large text is fetched";
            EXPECT_NE(scripts[2].find("index: 2"), std::string::npos)
                << "bytes too, in the page channel's one sequence";
            // Index 2 is the bytes; a second take of the same index gives nothing.
            fetched = app.channel_hub()->take("main", 2);
            fetched_twice = app.channel_hub()->take("main", 2);
            EXPECT_FALSE(app.channel_hub()->take("other", 1)) << "another webview cannot fetch it";

            // The page is replaced: what waited for it and what its channel sends are dropped.
            record->native.at("main")->on_document_replaced();
            // Index 1, the large text still waiting to be fetched, is dropped with the document.
            EXPECT_FALSE(app.channel_hub()->take("main", 1));
            channel.send("late");
            // The nested task runs after the "late" send has been handled, and the count stays at
            // 3.
            app.run_on_main_thread([record] { EXPECT_EQ(record->evaluated.at("main").size(), 3u); });
        });
    });
    ASSERT_TRUE(fetched);
    EXPECT_EQ(std::get<vinca::Bytes>(*fetched), (vinca::Bytes{1, 2, 3}));
    EXPECT_FALSE(fetched_twice) << "handed over once";
}

TEST(PageObjects, EventsReachTheListenersOfTheirTargetOnly)
{
    auto record = std::make_shared<FakeRecord>();
    run_app(record, [&](vinca::AppHandle& app) {
        // Registers a "ping" listener with handler 9 from the webview named by label, for the
        // given target.
        auto listen = [&](const char* label, nlohmann::json target) {
            return call(app, "event", "listen", {{"event", "ping"}, {"target", target}, {"handler", 9}}, label);
        };
        ASSERT_TRUE(listen("main", {{"kind", "Window"}, {"label", "main"}}).ok);
        ASSERT_TRUE(listen("other", {{"kind", "Any"}}).ok);
        EXPECT_FALSE(listen("main", {{"kind", "Window"}}).ok) << "a labelled kind needs its label";

        // Each event delivery evaluates a script containing this text, so counting those scripts
        // counts deliveries per webview.
        const std::string dispatch = "__internal_unstable_listeners_function_id__";
        // Sent to window "other": main's listener only wants window "main", while other's listener
        // takes any target, so only "other" receives it.
        EXPECT_TRUE(
            call(app, "event", "emit_to", {{"target", {{"kind", "Window"}, {"label", "other"}}}, {"event", "ping"}})
                .ok);
        EXPECT_EQ(scripts_with(*record, "main", dispatch), 0u);
        EXPECT_EQ(scripts_with(*record, "other", dispatch), 1u);

        // An event from window "main" reaches main's window listener and other's catch-all
        // listener, so both counts rise by one.
        app.emit(vinca::Event{"ping", "main", {{"width", 1}}, std::nullopt});
        EXPECT_EQ(scripts_with(*record, "main", dispatch), 1u) << "a window's own event";
        EXPECT_EQ(scripts_with(*record, "other", dispatch), 2u);

        struct Bad {
            const char* command;
            nlohmann::json args;
        };
        // Refused: an event name with a space, a numeric name, a target given as a plain string, a
        // string eventId, and a negative handler.
        const Bad bad[] = {
            {"emit", {{"event", "has space"}}},
            {"emit", {{"event", 3}}},
            {"emit_to", {{"event", "ping"}, {"target", "main"}}},
            {"unlisten", {{"event", "ping"}, {"eventId", "1"}}},
            {"listen", {{"event", "ping"}, {"target", {{"kind", "Any"}}}, {"handler", -5}}},
        };
        for (const Bad& b : bad)
            EXPECT_FALSE(call(app, "event", b.command, b.args).ok) << b.command << " " << b.args.dump();
    });
}

TEST(PageObjects, BadArgumentsOfThePathAndAppCommandsAreRefused)
{
    struct Case {
        const char* plugin;
        const char* command;
        nlohmann::json args;
        const char* error; // the start of the text
    };
    // Some cases are well typed but still fail: directory 0 is unknown, and remove_listener for
    // channel 1 finds no listener.
    const Case cases[] = {
        {"path", "join", {{"paths", "a/b"}}, "invalid args `paths` for command `join`: "},
        {"path", "join", {{"paths", {"a", nullptr}}}, "invalid args `paths` for command `join`: "},
        {"path", "resolve_directory", {{"directory", "Home"}},
            "invalid args `directory` for command `resolve_directory`: "},
        {"path", "resolve_directory", {{"directory", 0}}, "unknown base directory 0"},
        {"path", "resolve_directory", {{"directory", 21}, {"path", 5}}, "invalid args `path` for command "},
        {"path", "basename", {{"path", "/a"}, {"ext", false}}, "invalid args `ext` for command `basename`: "},
        {"path", "is_absolute", nlohmann::json::array(), "invalid args `path` for command `is_absolute`: "},
        {"app", "register_listener", {{"event", "e"}}, "invalid args `handler` for command `register_listener`: "},
        {"app", "register_listener", {{"event", "e"}, {"handler", "__CHANNEL__:-1"}}, "invalid args `handler` for "},
        {"app", "remove_listener", {{"event", "e"}, {"channelId", -1}}, "invalid args `channelId` for command "},
        {"app", "remove_listener", {{"event", "e"}, {"channelId", 1}}, "no listener for the event \"e\" on channel 1"},
    };
    run_app(std::make_shared<FakeRecord>(), [&](vinca::AppHandle& app) {
        for (const Case& c : cases) {
            Outcome outcome = call(app, c.plugin, c.command, c.args);
            EXPECT_FALSE(outcome.ok) << c.command << " " << c.args.dump();
            // The error must be a string beginning with the expected text.
            EXPECT_TRUE(outcome.value.is_string() && outcome.value.get<std::string>().starts_with(c.error))
                << c.command << " " << c.args.dump() << ": " << outcome.value.dump();
        }
    });
}

} // namespace
