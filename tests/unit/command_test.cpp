/*
 * Exercises the parts that decide what happens to an IPC call before its handler runs.
 * CommandName::parse splits a full "plugin:NAME|COMMAND" string, and two helpers build the ACL and
 * not-found texts from it. admission_for decides from the command, page origin and app-permission
 * flag whether admission is needed. CommandArgs reads typed values out of an invoke body, with
 * errors naming both the key and the command.
 */
#include <gtest/gtest.h>

#include "vinca/command_args.hpp"
#include "vinca/command_admission.hpp"

namespace {

using vinca::Admission;
using vinca::PageOrigin;

TEST(CommandName, SplitsPluginAndCommand)
{
    struct Case {
        const char* full;
        bool is_plugin;
        const char* plugin;
        const char* command;
    };
    // Traced rules: the "plugin:" prefix is case-sensitive. The plugin name runs up to the first
    // '|', and the command up to the next '|', so "a|b|c" gives "b". With no '|' the command is
    // empty. A non-plugin name keeps the whole string as its command.
    const Case cases[] = {
        {"plugin:opener|open_url", true, "opener", "open_url"},
        {"plugin:window|is_maximized", true, "window", "is_maximized"},
        {"plugin:a|b|c", true, "a", "b"},
        {"plugin:opener", true, "opener", ""},
        {"plugin:|x", true, "", "x"},
        {"plugin:", true, "", ""},
        {"greet", false, "", "greet"},
        {"Plugin:opener|open_url", false, "", "Plugin:opener|open_url"},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        auto name = vinca::CommandName::parse(c.full);
        EXPECT_EQ(name.is_plugin, c.is_plugin) << c.full;
        EXPECT_EQ(name.plugin, c.plugin) << c.full;
        EXPECT_EQ(name.command, c.command) << c.full;
    }
}

TEST(CommandName, WritesTheRejectionTexts)
{
    // The ACL text quotes the full name unchanged, so an empty name leaves two spaces between the
    // words.
    const std::pair<const char*, const char*> not_allowed[] = {
        {"plugin:opener|open_url", "Command plugin:opener|open_url not allowed by ACL"},
        {"greet", "Command greet not allowed by ACL"},
        {"", "Command  not allowed by ACL"},
    };
    for (auto [full, text] : not_allowed)
        EXPECT_EQ(vinca::not_allowed_text(full), text);

    // The not-found text quotes only the parsed command part, for the internal channel command
    // too.
    const std::pair<const char*, const char*> not_found[] = {
        {"plugin:webview|internal_toggle_devtools", "Command internal_toggle_devtools not found"},
        {"plugin:a|b|c", "Command b not found"},
        {"plugin:opener", "Command  not found"},
        {"greet", "Command greet not found"},
        {"plugin:__VINCA_CHANNEL__|fetch", "Command fetch not found"},
    };
    for (auto [full, text] : not_found)
        EXPECT_EQ(vinca::not_found_text(full), text);
}

TEST(CommandName, DecidesWhichCallsNeedAdmission)
{
    const auto local = PageOrigin::Kind::Local;
    const auto remote = PageOrigin::Kind::Remote;
    struct Case {
        const char* command;
        PageOrigin::Kind origin;
        bool app_permissions;
        Admission admission;
    };
    // Only the exact channel fetch command skips admission for every origin; "fetch2" does not
    // match it. Plugin commands need admission here from both origins. The app command "greet" is
    // let through only from a local page without app permissions.
    const Case cases[] = {
        {"plugin:__VINCA_CHANNEL__|fetch", remote, false, Admission::NotNeeded},
        {"plugin:__VINCA_CHANNEL__|fetch", local, true, Admission::NotNeeded},
        {"plugin:opener|open_url", local, false, Admission::Needed},
        {"plugin:opener|open_url", remote, false, Admission::Needed},
        {"plugin:__VINCA_CHANNEL__|fetch2", remote, false, Admission::Needed},
        {"greet", local, false, Admission::NotNeeded},
        {"greet", remote, false, Admission::Needed},
        {"greet", local, true, Admission::Needed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vinca::admission_for(c.command, c.origin, c.app_permissions), c.admission) << c.command;
}

TEST(CommandArgs, ReadsArgumentsOrNamesWhatIsWrong)
{
    // One body mixing a string, a null and a number, to cover each read path.
    const vinca::InvokeBody body = nlohmann::json{{"url", "https://example.org/"}, {"with", nullptr}, {"count", 3}};
    vinca::CommandArgs args("open_url", body);

    auto url = args.required<std::string>("url");
    ASSERT_TRUE(url);
    EXPECT_EQ(url.value(), "https://example.org/");
    // A null value and an absent key both succeed as an empty optional.
    auto with = args.optional<std::string>("with");
    ASSERT_TRUE(with);
    EXPECT_FALSE(with.value());
    auto absent = args.optional<std::string>("app");
    ASSERT_TRUE(absent);
    EXPECT_FALSE(absent.value());

    auto missing = args.required<std::string>("path");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message,
        "invalid args `path` for command `open_url`: command open_url missing required key path");

    // The message prefix is fixed; the rest is the JSON library's own conversion error, which
    // names the expected type.
    auto mistyped = args.required<std::string>("count");
    ASSERT_FALSE(mistyped);
    EXPECT_TRUE(mistyped.error().message.starts_with("invalid args `count` for command `open_url`: "))
        << mistyped.error().message;
    EXPECT_NE(mistyped.error().message.find("string"), std::string::npos) << "the JSON reader's own reason";

    // An empty object and a default-constructed body report a missing key in the same words.
    for (const vinca::InvokeBody& empty : {vinca::InvokeBody(nlohmann::json::object()), vinca::InvokeBody()}) {
        auto none = vinca::CommandArgs("open_url", empty).required<std::string>("url");
        ASSERT_FALSE(none);
        EXPECT_EQ(none.error().message,
            "invalid args `url` for command `open_url`: command open_url missing required key url");
    }

    // A bytes payload fails even for an optional read, because there are no keys to look in.
    auto bytes = vinca::CommandArgs("open_url", vinca::Bytes{1, 2}).optional<std::string>("url");
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error().message,
        "invalid args `url` for command `open_url`: command open_url expected a value "
        "for key url but the IPC call used a bytes payload");
}

} // namespace
