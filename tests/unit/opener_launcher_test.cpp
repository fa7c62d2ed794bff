/*
 * Tests the opener's launcher, its error texts and its settings reader. Launcher builds the
 * argument vector for the system's opening tool: open with "--" before the target on macOS, and
 * xdg-open or gtk-launch on free desktops. It refuses targets that xdg-open would take as options.
 * The error helpers build the exact messages pages receive, and OpenerSettings::read accepts only
 * the leading-dot switch.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "opener/launcher.hpp"
#include "opener/opener_errors.hpp"
#include "opener/opener_settings.hpp"

namespace {

using namespace vinca::opener;
using Command = std::vector<std::string>;

TEST(OpenerLauncher, BuildsEachSystemsCommandLine)
{
    struct Case {
        Launcher launcher;
        const char* target;
        std::optional<std::string_view> app;
        Command command;
    };
    // With "--" in front, open and gtk-launch take a target beginning with '-', or an empty one,
    // as data. The xdg-open command has no "--", so its target follows the program directly.
    // Passing explicit program paths to free_desktop replaces the default ones.
    const Case cases[] = {
        {Launcher::mac_open(), "https://127.0.0.2:9/", std::nullopt, {"/usr/bin/open", "--", "https://127.0.0.2:9/"}},
        {Launcher::mac_open(), "https://127.0.0.2:9/", "Safari",
            {"/usr/bin/open", "-a", "Safari", "--", "https://127.0.0.2:9/"}},
        {Launcher::mac_open(), "-n", std::nullopt, {"/usr/bin/open", "--", "-n"}},
        {Launcher::mac_open(), "", std::nullopt, {"/usr/bin/open", "--", ""}},
        {Launcher::free_desktop(), "mailto:ada@example.org", std::nullopt,
            {"/usr/bin/xdg-open", "mailto:ada@example.org"}},
        {Launcher::free_desktop(), "https://127.0.0.2:9/", "firefox",
            {"/usr/bin/gtk-launch", "--", "firefox", "https://127.0.0.2:9/"}},
        {Launcher::free_desktop(), "--help", "firefox", {"/usr/bin/gtk-launch", "--", "firefox", "--help"}},
        {Launcher::free_desktop("/stand-in/open", "/stand-in/launch"), "tel:1", std::nullopt,
            {"/stand-in/open", "tel:1"}},
    };
    for (const Case& c : cases) {
        auto command = c.launcher.command(c.target, c.app);
        ASSERT_TRUE(command) << c.target << ": " << command.error().message;
        EXPECT_EQ(command.value(), c.command) << c.target;
    }
}

// The xdg-open command line has no "--", so any target beginning with '-' is refused instead of
// passed on, even a lone "-".
TEST(OpenerLauncher, NeverHandsXdgOpenATargetItWouldReadAsAnOption)
{
    for (const char* target : {"-", "--help", "--version", "-https://127.0.0.2/"}) {
        auto command = Launcher::free_desktop().command(target, std::nullopt);
        ASSERT_FALSE(command) << target;
        EXPECT_EQ(command.error().message,
            "Not opening " + std::string(target)
                + ": /usr/bin/xdg-open would read a target beginning with \"-\" as an option");
    }
}

TEST(OpenerLauncher, ThisBuildHasALauncher)
{
    // for_this_platform must succeed on every build that runs this test. Only on Linux is the
    // exact command checked, and it matches the free-desktop defaults.
    auto launcher = Launcher::for_this_platform();
    ASSERT_TRUE(launcher);
#if defined(__linux__)
    EXPECT_EQ(
        launcher.value().command("https://a/", std::nullopt).value(), (Command{"/usr/bin/xdg-open", "https://a/"}));
#endif
}

// An application name is appended as " with NAME" whenever one is given, even an empty one.
TEST(OpenerErrors, WriteTheTextsPagesReceive)
{
    EXPECT_EQ(forbidden_url_error("ftp://a", std::nullopt).message, "Not allowed to open url ftp://a");
    EXPECT_EQ(forbidden_url_error("https://a", "Safari").message, "Not allowed to open url https://a with Safari");
    EXPECT_EQ(forbidden_path_error("/etc", std::nullopt).message, "Not allowed to open path /etc");
    EXPECT_EQ(forbidden_path_error("/etc", "").message, "Not allowed to open path /etc with ");
    // launcher_error quotes each argument and escapes quotes and backslashes inside it: the
    // target's '"' becomes '\"' and its '\' becomes '\\'.
    EXPECT_EQ(launcher_error({"/usr/bin/open", "--", "https://a/\"b\\"}, "exit status 1").message,
        "Launcher \"/usr/bin/open\" \"--\" \"https://a/\\\"b\\\\\" failed with exit status 1");
    EXPECT_EQ(unsupported_platform_error().message, "API not supported on the current platform");
    EXPECT_EQ(no_parent_error("/").message, "Path doesn't have a parent: /");
    EXPECT_EQ(file_url_error().message, "Failed to convert path to file:// url");
}

TEST(OpenerSettings, AcceptOnlyTheLeadingDotSwitch)
{
    using nlohmann::json;
    struct Case {
        json section;
        std::optional<vinca::LeadingDot> leading_dot; // none: the section is refused
        const char* error;
    };
    // A null section or an empty object gives the Literal default. The switch must be a JSON
    // boolean, and key names are matched case-sensitively. Any other key, or a section that is not
    // an object, is refused, and the message quotes the offending JSON.
    const Case cases[] = {
        {nullptr, vinca::LeadingDot::Literal, nullptr},
        {json::object(), vinca::LeadingDot::Literal, nullptr},
        {json{{"requireLiteralLeadingDot", true}}, vinca::LeadingDot::Literal, nullptr},
        {json{{"requireLiteralLeadingDot", false}}, vinca::LeadingDot::Any, nullptr},
        {json{{"requireLiteralLeadingDot", "no"}}, std::nullopt,
            "\"requireLiteralLeadingDot\" must be true or false, not \"no\""},
        {json{{"requireLiteralLeadingDot", true}, {"scope", json::array()}}, std::nullopt,
            "unknown setting \"scope\" in the opener's settings; the only one is \"requireLiteralLeadingDot\""},
        {json{{"RequireLiteralLeadingDot", true}}, std::nullopt,
            "unknown setting \"RequireLiteralLeadingDot\" in the opener's settings; the only one is "
            "\"requireLiteralLeadingDot\""},
        {json::array(), std::nullopt, "the opener's settings must be an object, not []"},
        {true, std::nullopt, "the opener's settings must be an object, not true"},
    };
    for (const Case& c : cases) {
        auto settings = OpenerSettings::read(c.section);
        if (c.leading_dot) {
            ASSERT_TRUE(settings) << c.section << ": " << settings.error().message;
            EXPECT_EQ(settings.value().leading_dot, *c.leading_dot) << c.section;
        } else {
            ASSERT_FALSE(settings) << c.section;
            EXPECT_EQ(settings.error().message, c.error);
        }
    }
}

} // namespace
