/*
 * Tests how the opener decides what a page may open. Scope entries are read from JSON into a URL
 * or a path form, and $-variables are resolved through a directory lookup. Each entry's app rule
 * decides which application names it covers. check_url and check_path admit a target only when
 * some allowed entry matches and no denied entry does, and otherwise produce the "Not allowed to
 * open" texts. The path checks run on a temporary tree that is created and removed around each
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "opener/app_rule.hpp"
#include "opener/scope_check.hpp"
#include "opener/scope_entry.hpp"

namespace {

using nlohmann::json;
using vinca::BaseDirectory;
using vinca::LeadingDot;
using namespace vinca::opener;

// Resolves only Home and AppData. Every other base directory answers nullopt, and the reader keeps
// such an entry with an empty path, which admits nothing.
std::optional<std::string> test_directories(BaseDirectory directory)
{
    switch (directory) {
    case BaseDirectory::Home:
        return "/home/ada";
    case BaseDirectory::AppData:
        return "/home/ada/.local/share/org.example.app.desktop";
    default:
        return std::nullopt; // as on a system that defines no such directory
    }
}

std::vector<ScopeEntry> entries(const json& values)
{
    // The JSON array is copied into a vector because read_scope_entries takes a list of values. A
    // read failure fails the current test and yields an empty list.
    auto read = read_scope_entries(std::vector<json>(values.begin(), values.end()), test_directories);
    EXPECT_TRUE(read) << read.error().message;
    return read ? std::move(read).value() : std::vector<ScopeEntry>();
}

// The opener's global scope as the build delivers it.
std::vector<ScopeEntry> delivered_scope()
{
    // Reads the permissions file from the source tree when the test runs, so the checks below
    // follow its allow-default-urls entries.
    std::ifstream file(std::string(LUMORA_SOURCE_DIR) + "/config/permissions/opener.json");
    json catalogue = json::parse(file);
    return entries(catalogue.at("permissions").at("allow-default-urls").at("scope").at("allow"));
}

TEST(OpenerAppRule, AdmitsCallsByWhatTheEntrySays)
{
    const json absent; // null: the entry has no "app"
    struct Case {
        json app;
        bool no_app;
        bool named_safari;
        bool named_other;
    };
    // Each row gives the app value, then whether calls with no app, with the exact name, and with
    // a differently cased name are accepted. true admits any name and none, false admits nothing,
    // a name admits only itself, and null acts like a missing app, admitting only calls without
    // one.
    const Case cases[] = {
        {nullptr, true, false, false}, {true, true, true, true}, {false, false, false, false},
        {"Safari", false, true, false}, {"", false, false, false}, // an empty name is still a name
    };
    for (const Case& c : cases) {
        auto rule = AppRule::read(&c.app);
        ASSERT_TRUE(rule) << c.app;
        EXPECT_EQ(rule.value().accepts(std::nullopt), c.no_app) << c.app;
        EXPECT_EQ(rule.value().accepts("Safari"), c.named_safari) << c.app;
        EXPECT_EQ(rule.value().accepts("safari"), c.named_other) << c.app; // byte for byte
    }
    // A null pointer means the entry has no "app" key, and it reads as the same rule as JSON null.
    auto missing = AppRule::read(nullptr);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing.value().accepts(std::nullopt));
    EXPECT_FALSE(missing.value().accepts("Safari"));
}

// A text "url" wins when both forms are present. A non-text "url" such as 7 is passed over, and
// the path form is read instead, with $HOME expanded.
TEST(OpenerScopeEntry, ReadsTheUrlFormFirstThenThePathForm)
{
    auto url = read_scope_entry(json{{"url", "https://*"}, {"path", "$HOME/*"}}, test_directories);
    ASSERT_TRUE(url);
    EXPECT_TRUE(url.value().matches_url("https://a", std::nullopt));

    auto path = read_scope_entry(json{{"url", 7}, {"path", "$HOME/notes/*"}, {"app", true}}, test_directories);
    ASSERT_TRUE(path);
    const auto* target = std::get_if<ScopeEntry::Path>(&path.value().target);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->path, "/home/ada/notes/*");
    EXPECT_FALSE(path.value().matches_url("/home/ada/notes/*", "x")); // path entries never match an address

    // $DESKTOP is a known variable whose lookup gives nullopt here, so the entry still reads but
    // its path stays empty. An unknown variable such as $NOWHERE fails outright.
    auto unknown_directory = read_scope_entry(json{{"path", "$DESKTOP/*"}}, test_directories);
    ASSERT_TRUE(unknown_directory);
    EXPECT_EQ(std::get<ScopeEntry::Path>(unknown_directory.value().target).path, std::nullopt);

    // A variable with nothing after it expands to the directory itself.
    auto app_data = read_scope_entry(json{{"path", "$APPDATA"}}, test_directories);
    ASSERT_TRUE(app_data);
    EXPECT_EQ(
        std::get<ScopeEntry::Path>(app_data.value().target).path, "/home/ada/.local/share/org.example.app.desktop");
}

TEST(OpenerScopeEntry, FailsToReadWhatIsNeitherForm)
{
    struct Case {
        json value;
        const char* error;
    };
    // URL patterns are compiled when they are read, so a bad one fails here with the pattern
    // error. A bad "app" fails for either form, and a null "url" counts as missing rather than as
    // text.
    const Case cases[] = {
        {json{{"url", "https://["}}, "Pattern syntax error near position 8: unterminated character set"},
        {json{{"url", "https://*"}, {"app", 3}},
            "\"app\" must be absent, null, true, false or an application name, not 3"},
        {json{{"path", "/tmp/*"}, {"app", json::array()}},
            "\"app\" must be absent, null, true, false or an application name, not []"},
        {json{{"path", "$NOWHERE/x"}}, "unknown path variable $NOWHERE in \"$NOWHERE/x\""},
        {json{{"href", "https://*"}}, "scope entry {\"href\":\"https://*\"} has neither a \"url\" nor a \"path\" text"},
        {json("https://*"), "scope entry \"https://*\" has neither a \"url\" nor a \"path\" text"},
        {json{{"url", nullptr}}, "scope entry {\"url\":null} has neither a \"url\" nor a \"path\" text"},
    };
    for (const Case& c : cases) {
        auto entry = read_scope_entry(c.value, test_directories);
        ASSERT_FALSE(entry) << c.value;
        EXPECT_EQ(entry.error().message, c.error);
    }
}

TEST(OpenerUrlScope, DeliveredScopeAdmitsMailPhoneAndWebAddressesOnly)
{
    auto allowed = delivered_scope();
    ASSERT_EQ(allowed.size(), 4u);
    struct Case {
        const char* url;
        std::optional<std::string_view> app;
        const char* refusal; // null when admitted
    };
    const Case cases[] = {
        {"mailto:ada@example.org", std::nullopt, nullptr},
        {"tel:+8610123456", std::nullopt, nullptr},
        {"http://127.0.0.2:9/", std::nullopt, nullptr},
        {"https://127.0.0.2:9/a?b#c", std::nullopt, nullptr},
        {"https://", std::nullopt, nullptr},
        {"-https://x", std::nullopt, "Not allowed to open url -https://x"},
        {"ftp://127.0.0.2/file", std::nullopt, "Not allowed to open url ftp://127.0.0.2/file"},
        {"file:///etc/passwd", std::nullopt, "Not allowed to open url file:///etc/passwd"},
        {"javascript:alert(1)", std::nullopt, "Not allowed to open url javascript:alert(1)"},
        {"about:blank", std::nullopt, "Not allowed to open url about:blank"},
        {"HTTPS://127.0.0.2/", std::nullopt, "Not allowed to open url HTTPS://127.0.0.2/"},
        {"Mailto:ada@example.org", std::nullopt, "Not allowed to open url Mailto:ada@example.org"},
        {" https://127.0.0.2/", std::nullopt, "Not allowed to open url  https://127.0.0.2/"},
        {"https://127.0.0.2/", "firefox", "Not allowed to open url https://127.0.0.2/ with firefox"},
        {"https://127.0.0.2/", "inAppBrowser", "Not allowed to open url https://127.0.0.2/ with inAppBrowser"},
    };
    for (const Case& c : cases) {
        // The last argument is the empty denied list.
        auto checked = check_url(c.url, c.app, allowed, {});
        if (!c.refusal) {
            EXPECT_TRUE(checked) << c.url << ": " << checked.error().message;
        } else {
            ASSERT_FALSE(checked) << c.url;
            EXPECT_EQ(checked.error().message, c.refusal);
        }
    }
}

TEST(OpenerUrlScope, DeniedEntriesWinAndPathEntriesNeverMatchAddresses)
{
    // Both allowed entries admit any app, but only the URL one can match an address. The denied
    // entry has no "app" key, so it covers only calls made without an app.
    auto allowed = entries(json::array({{{"url", "https://*"}, {"app", true}}, {{"path", "*"}, {"app", true}}}));
    auto denied = entries(json::array({{{"url", "https://127.0.0.3/*"}}}));

    EXPECT_TRUE(check_url("https://127.0.0.2/", std::nullopt, allowed, denied));
    EXPECT_TRUE(check_url("https://127.0.0.3/", "firefox", allowed, denied)); // the denial is for calls without an app
    auto refused = check_url("https://127.0.0.3/x", std::nullopt, allowed, denied);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "Not allowed to open url https://127.0.0.3/x");
    EXPECT_FALSE(check_url("mailto:a", "firefox", allowed, denied)) << "the path entry \"*\" admits no address";
    EXPECT_FALSE(check_url("https://127.0.0.2/", std::nullopt, {}, {})) << "an empty scope admits nothing";
}

// The scope check treats inAppBrowser as an ordinary name matched byte for byte.
// application_to_launch drops exactly that name, so no application is passed to the launcher for
// it.
TEST(OpenerUrlScope, InAppBrowserIsSeenByTheScopeAndDroppedForTheLaunch)
{
    auto named = entries(json::array({{{"url", "https://*"}, {"app", "inAppBrowser"}}}));
    EXPECT_TRUE(check_url("https://127.0.0.2/", "inAppBrowser", named, {}));
    EXPECT_FALSE(check_url("https://127.0.0.2/", std::nullopt, named, {}));

    EXPECT_EQ(application_to_launch("inAppBrowser"), std::nullopt);
    EXPECT_EQ(application_to_launch("inappbrowser"), "inappbrowser");
    EXPECT_EQ(application_to_launch("firefox"), "firefox");
    EXPECT_EQ(application_to_launch(std::nullopt), std::nullopt);
}

// Builds a temporary tree. notes holds a.txt and a .git directory, secret holds key, and
// notes/link is a directory symlink to secret, so there is a path that leads out of notes.
class OpenerPathScope : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the directory name keeps test processes running at the same time from
        // sharing one tree.
        m_root = std::filesystem::temp_directory_path() / ("opener-scope-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root / "notes" / ".git");
        std::filesystem::create_directories(m_root / "secret");
        std::ofstream(m_root / "notes" / "a.txt") << "a";
        std::ofstream(m_root / "secret" / "key") << "k";
        std::filesystem::create_directory_symlink(m_root / "secret", m_root / "notes" / "link");
    }
    // remove_all removes the symlink itself without following it into secret.
    void TearDown() override { std::filesystem::remove_all(m_root); }

    // Returns the absolute path of a name under the tree, used both for targets and for entry
    // patterns.
    std::string at(const std::string& relative) const { return (m_root / relative).string(); }

    std::filesystem::path m_root;
};

TEST_F(OpenerPathScope, AdmitsPathsInsideTheScopeForTheEntrysApplication)
{
    // The allowed path entry has no "app" key, so it admits only calls without an app. The denied
    // entry's app false would match no call by its own rule, yet its path still refuses files.
    auto allowed = entries(json::array({{{"path", at("notes/*")}}, {{"url", "https://*"}, {"app", true}}}));
    auto denied = entries(json::array({{{"path", at("notes/private*")}, {"app", false}}}));
    struct Case {
        std::string path;
        std::optional<std::string_view> app;
        LeadingDot leading_dot;
        bool admitted;
    };
    // Targets are judged after '..' and symlinks are resolved, so both the parent-relative path
    // and the link land in secret. Paths that do not exist under notes still pass. With Literal,
    // '*' does not match the dot at the start of .git, while Any lets it match. An empty path is
    // refused.
    const Case cases[] = {
        {at("notes/a.txt"), std::nullopt, LeadingDot::Literal, true},
        {at("notes/new/file"), std::nullopt, LeadingDot::Literal, true}, // need not exist
        {at("notes/a.txt"), "gedit", LeadingDot::Literal, false}, // the path entry admits no application
        {at("notes/private.txt"), std::nullopt, LeadingDot::Literal, false}, // denied whatever its app rule
        {at("notes/../secret/key"), std::nullopt, LeadingDot::Literal, false},
        {at("notes/link/key"), std::nullopt, LeadingDot::Literal, false}, // the link leads out of the scope
        {at("notes/.git/config"), std::nullopt, LeadingDot::Literal, false},
        {at("notes/.git/config"), std::nullopt, LeadingDot::Any, true},
        {"", std::nullopt, LeadingDot::Literal, false},
    };
    // Each refusal repeats the path as given, plus " with APP" when an app was named.
    for (const Case& c : cases) {
        auto checked = check_path(c.path, c.app, allowed, denied, c.leading_dot);
        EXPECT_EQ(bool(checked), c.admitted) << c.path;
        if (!checked) {
            std::string suffix = c.app ? " with " + std::string(*c.app) : "";
            EXPECT_EQ(checked.error().message, "Not allowed to open path " + c.path + suffix);
        }
    }
}

TEST_F(OpenerPathScope, GrantsNothingWithoutPathEntries)
{
    auto delivered = delivered_scope();
    // The delivered scope holds only URL entries, so no path can pass.
    auto refused = check_path(at("notes/a.txt"), std::nullopt, delivered, {}, LeadingDot::Literal);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "Not allowed to open path " + at("notes/a.txt"));

    // An entry whose variable names no directory here admits no path.
    auto unresolved = entries(json::array({{{"path", "$DESKTOP/*"}, {"app", true}}}));
    EXPECT_FALSE(check_path(at("notes/a.txt"), "gedit", unresolved, {}, LeadingDot::Literal));

    // The unterminated '[' is kept unchanged when the entry is read.
    auto broken = entries(json::array({{{"path", at("notes/[")}}}));
    ASSERT_EQ(broken.size(), 1u); // a path is not compiled when it is read ...
    auto failed = check_path(at("notes/a.txt"), std::nullopt, broken, {}, LeadingDot::Literal);
    ASSERT_FALSE(failed); // ... but when the scope is built
    // Only the prefix is checked, because the position in the message depends on how long the
    // temporary directory's path is.
    EXPECT_TRUE(failed.error().message.starts_with("Pattern syntax error near position ")) << failed.error().message;
}

} // namespace
