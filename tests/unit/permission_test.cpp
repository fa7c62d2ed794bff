/*
 * Tests the permission model from two sides. `PermissionSet::check` decides whether a command call
 * is admitted, given a window label, a webview label and a page origin. `PermissionCatalogue`
 * loads the JSON group files and resolves capability files into allow and deny tables. The helpers
 * build compiled patterns and local grants by hand, read every JSON file of a directory in a fixed
 * order, and build the shipped context once for the tests that inspect it. The shipped-set and
 * catalogue tests read real files and embedded assets, so their counts and names must change
 * whenever a group or capability file is edited.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "config/app_context.hpp"
#include "config/permission_catalogue.hpp"
#include "config/resolved_permissions.hpp"
#include "vinca/permission_set.hpp"

namespace {

using vinca::PageOrigin;

// Assumes the text compiles: the result is unwrapped with `value()` and not checked first.
vinca::Pattern pattern(const char* text)
{
    return vinca::Pattern::compile(text).value();
}

vinca::GrantEntry local_grant(std::vector<vinca::Pattern> windows, std::vector<vinca::Pattern> webviews = {})
{
    return {std::nullopt, std::move(windows), std::move(webviews), std::nullopt};
}

// Returns one parsed document per directory entry. `directory_iterator` gives no defined order, so
// the paths are sorted first and every run loads the files in the same order.
std::vector<nlohmann::json> read_json_files(const std::string& directory)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<nlohmann::json> documents;
    for (const auto& file : files) {
        std::ifstream in(file);
        // Parsing throws on a file that is not valid JSON, which fails the calling test instead of
        // returning a partial list.
        documents.push_back(nlohmann::json::parse(in));
    }
    return documents;
}

// The function-local static is built from the embedded assets on the first call only, and every
// later test shares the same set. A failed build is reported through the expectation, with the
// error message.
const vinca::PermissionSet& shipped_set()
{
    static const vinca::PermissionSet set = [] {
        auto context = lumora::config::build_context(lumora::config::embedded_assets());
        EXPECT_TRUE(context) << context.error().message;
        return context.value().permissions;
    }();
    return set;
}

TEST(PermissionSet, AdmitsOnlyCallsThatAGrantCovers)
{
    // Grants built by hand: `title` only for window `main`; `theme` only for webviews matching
    // `view-*`; `name` only for remote pages under subdomains of `example.org` in window `main`;
    // `version` allowed for `main` and denied for window `other`.
    vinca::PermissionSet set;
    set.allowed_commands["plugin:window|title"].push_back(local_grant({pattern("main")}));
    set.allowed_commands["plugin:window|theme"].push_back(local_grant({}, {pattern("view-*")}));
    set.allowed_commands["plugin:app|name"].push_back(
        {pattern("https://*.example.org/*"), {pattern("main")}, {}, std::nullopt});
    set.allowed_commands["plugin:app|version"].push_back(local_grant({pattern("main")}));
    set.denied_commands["plugin:app|version"].push_back(local_grant({pattern("other")}));

    const PageOrigin local = PageOrigin::local();
    const PageOrigin site = PageOrigin::remote("https://app.example.org/home");
    struct Case {
        const char* command;
        const char* window;
        const char* webview;
        PageOrigin origin;
        bool admitted;
    };
    const Case cases[] = {
        {"plugin:window|title", "main", "main", local, true},
        {"plugin:window|title", "main2", "main2", local, false},
        {"plugin:window|title", "Main", "Main", local, false},
        {"plugin:window|title", "xmain", "xmain", local, false},
        {"plugin:window|title", "main", "main", site, false},
        {"plugin:window|close", "main", "main", local, false},
        {"plugin:window|Title", "main", "main", local, false},
        // A grant covers a call by its window or by its webview label.
        {"plugin:window|theme", "main", "view-1", local, true},
        {"plugin:window|theme", "view-1", "main", local, false},
        // Remote grants cover remote pages whose address matches, and no local page.
        {"plugin:app|name", "main", "main", site, true},
        {"plugin:app|name", "main", "main", PageOrigin::remote("https://example.org/"), false},
        {"plugin:app|name", "main", "main", local, false},
        // A denial for the caller's origin wins, whatever window it names.
        {"plugin:app|version", "main", "main", local, false},
        {"plugin:app|version", "main", "main", site, false},
    };
    for (const Case& c : cases) {
        // An empty result means refused. Otherwise it holds the grants that covered the call.
        auto grants = set.check(c.command, c.window, c.webview, c.origin);
        EXPECT_EQ(grants.has_value(), c.admitted) << c.command << " in " << c.window << "/" << c.webview;
        if (grants) {
            // Each command in this set has a single allowed grant, so every admitted call must
            // come back with exactly that one.
            EXPECT_EQ(grants->size(), 1u);
        }
    }
}

TEST(PermissionSet, ShipsTheCoreAndOpenerDefaultsForLocalPagesOfMain)
{
    // The hand-written list of every command the shipped capabilities allow. It must equal the
    // resolved set exactly, with nothing extra and nothing missing.
    const std::set<std::string> expected = {"plugin:app|bundle_type", "plugin:app|identifier", "plugin:app|name",
        "plugin:app|register_listener", "plugin:app|remove_listener", "plugin:app|supports_multiple_windows",
        "plugin:app|vinca_version", "plugin:app|version", "plugin:event|emit", "plugin:event|emit_to",
        "plugin:event|listen", "plugin:event|unlisten", "plugin:image|from_bytes", "plugin:image|from_path",
        "plugin:image|new", "plugin:image|rgba", "plugin:image|size", "plugin:menu|append",
        "plugin:menu|create_default", "plugin:menu|get", "plugin:menu|insert", "plugin:menu|is_checked",
        "plugin:menu|is_enabled", "plugin:menu|items", "plugin:menu|new", "plugin:menu|popup", "plugin:menu|prepend",
        "plugin:menu|remove", "plugin:menu|remove_at", "plugin:menu|set_accelerator", "plugin:menu|set_as_app_menu",
        "plugin:menu|set_as_help_menu_for_nsapp", "plugin:menu|set_as_window_menu",
        "plugin:menu|set_as_windows_menu_for_nsapp", "plugin:menu|set_checked", "plugin:menu|set_enabled",
        "plugin:menu|set_icon", "plugin:menu|set_text", "plugin:menu|text", "plugin:opener|open_url",
        "plugin:opener|reveal_item_in_dir", "plugin:path|basename", "plugin:path|dirname", "plugin:path|extname",
        "plugin:path|is_absolute", "plugin:path|join", "plugin:path|normalize", "plugin:path|resolve",
        "plugin:path|resolve_directory", "plugin:resources|close", "plugin:tray|get_by_id", "plugin:tray|new",
        "plugin:tray|remove_by_id", "plugin:tray|set_icon", "plugin:tray|set_icon_as_template",
        "plugin:tray|set_icon_with_as_template", "plugin:tray|set_menu", "plugin:tray|set_show_menu_on_left_click",
        "plugin:tray|set_temp_dir_path", "plugin:tray|set_title", "plugin:tray|set_tooltip", "plugin:tray|set_visible",
        "plugin:webview|get_all_webviews", "plugin:webview|internal_toggle_devtools", "plugin:webview|webview_position",
        "plugin:webview|webview_size", "plugin:window|activity_name", "plugin:window|available_monitors",
        "plugin:window|current_monitor", "plugin:window|cursor_position", "plugin:window|get_all_windows",
        "plugin:window|inner_position", "plugin:window|inner_size", "plugin:window|internal_toggle_maximize",
        "plugin:window|is_always_on_top", "plugin:window|is_closable", "plugin:window|is_decorated",
        "plugin:window|is_enabled", "plugin:window|is_focused", "plugin:window|is_fullscreen",
        "plugin:window|is_maximizable", "plugin:window|is_maximized", "plugin:window|is_minimizable",
        "plugin:window|is_minimized", "plugin:window|is_resizable", "plugin:window|is_visible",
        "plugin:window|monitor_from_point", "plugin:window|outer_position", "plugin:window|outer_size",
        "plugin:window|primary_monitor", "plugin:window|scale_factor", "plugin:window|scene_identifier",
        "plugin:window|theme", "plugin:window|title"};
    // Checks the list itself, so a duplicated name, which a `std::set` would silently merge, fails
    // here before the comparison below.
    ASSERT_EQ(expected.size(), 94u);

    const vinca::PermissionSet& set = shipped_set();
    std::set<std::string> allowed;
    // Each shipped command must come through a single grant: window `main` only, local pages only,
    // no webview labels and no scope id.
    for (const auto& [command, grants] : set.allowed_commands) {
        allowed.insert(command);
        ASSERT_EQ(grants.size(), 1u) << command;
        const vinca::GrantEntry& grant = grants[0];
        EXPECT_FALSE(grant.remote_url) << command << ": no grant admits remote pages";
        ASSERT_EQ(grant.windows.size(), 1u) << command;
        EXPECT_EQ(grant.windows[0].text(), "main");
        EXPECT_TRUE(grant.webviews.empty()) << command;
        EXPECT_FALSE(grant.scope_id) << command;
    }
    EXPECT_EQ(allowed, expected);
    // Nothing is denied, no command carries its own scope, and `app_permissions` stays unset.
    EXPECT_TRUE(set.denied_commands.empty());
    EXPECT_TRUE(set.command_scopes.empty());
    EXPECT_FALSE(set.app_permissions);

    // The only global scope belongs to `opener`. It allows the mailto, tel, http and https URL
    // patterns in this order and denies nothing.
    ASSERT_EQ(set.global_scopes.size(), 1u);
    const vinca::Scope& opener = set.global_scopes.at("opener");
    EXPECT_EQ(nlohmann::json(opener.allow),
        nlohmann::json::parse(R"([{"url":"mailto:*"},{"url":"tel:*"},{"url":"http://*"},{"url":"https://*"}])"));
    EXPECT_TRUE(opener.deny.empty());
}

TEST(PermissionSet, ShippedSetRefusesEverythingFromTheSite)
{
    const vinca::PermissionSet& set = shipped_set();
    const PageOrigin site = PageOrigin::remote("https://app.lumora.cn/");
    // Every allowed command is refused for a remote page in `main` yet admitted for a local page
    // of the same window, so no shipped grant reaches remote pages.
    for (const auto& [command, grants] : set.allowed_commands) {
        EXPECT_FALSE(set.check(command, "main", "main", site)) << command;
        EXPECT_TRUE(set.check(command, "main", "main", PageOrigin::local())) << command;
    }
    // Commands left out of the shipped capabilities are refused even for a local page.
    EXPECT_FALSE(set.check("plugin:opener|open_path", "main", "main", PageOrigin::local()));
    EXPECT_FALSE(set.check("plugin:window|close", "main", "main", PageOrigin::local()));
}

TEST(PermissionCatalogue, HoldsEveryCommandOfTheCoreAndTheOpener)
{
    // Reads every group file under the source tree. The totals and per-group counts below must
    // follow any edit to those files.
    auto catalogue
        = lumora::config::PermissionCatalogue::load(read_json_files(LUMORA_SOURCE_DIR "/config/permissions"));
    ASSERT_TRUE(catalogue) << catalogue.error().message;
    EXPECT_EQ(catalogue.value().command_count(), 168u);
    EXPECT_EQ(catalogue.value().permission_count(), 337u);
    EXPECT_EQ(catalogue.value().set_count(), 11u);

    // Expected command counts per group. They sum to the 168 above: 0+16+4+5+22+8+1+12+18+79+3.
    // Every group, even `core` with no commands, must define a `default` set.
    const std::pair<const char*, size_t> group_commands[]
        = {{"core", 0}, {"core:app", 16}, {"core:event", 4}, {"core:image", 5}, {"core:menu", 22}, {"core:path", 8},
            {"core:resources", 1}, {"core:tray", 12}, {"core:webview", 18}, {"core:window", 79}, {"opener", 3}};
    ASSERT_EQ(catalogue.value().groups().size(), std::size(group_commands));
    for (auto [name, count] : group_commands) {
        const auto& group = catalogue.value().groups().at(name);
        EXPECT_EQ(group.commands.size(), count) << name;
        EXPECT_TRUE(group.sets.contains("default")) << name;
    }

    const auto& window = catalogue.value().groups().at("core:window");
    // Per-command permissions follow the allow-/deny- naming. `allow-set-title` lists `set_title`
    // under allow, and `deny-set-title` lists it under deny.
    EXPECT_EQ(window.permissions.at("allow-set-title").allow, std::vector<std::string>{"set_title"});
    EXPECT_EQ(window.permissions.at("deny-set-title").deny, std::vector<std::string>{"set_title"});
    const auto& opener = catalogue.value().groups().at("opener");
    // `allow-default-urls` allows no command. It only contributes four entries to the group's
    // scope allow list.
    EXPECT_TRUE(opener.permissions.at("allow-default-urls").allow.empty());
    EXPECT_EQ(opener.permissions.at("allow-default-urls").scope_allow.size(), 4u);
}

TEST(PermissionCatalogue, ResolvesToTheTablesTheClientCarries)
{
    auto catalogue
        = lumora::config::PermissionCatalogue::load(read_json_files(LUMORA_SOURCE_DIR "/config/permissions"));
    ASSERT_TRUE(catalogue);
    // Capabilities are resolved against the catalogue just loaded, from the capability files in
    // the source tree.
    auto resolved = catalogue.value().resolve(read_json_files(LUMORA_SOURCE_DIR "/config/capabilities"));
    ASSERT_TRUE(resolved) << resolved.error().message;

    auto tables = lumora::config::resolved_permission_tables();
    std::set<std::string> carried;
    for (const auto& row : tables.allowed)
        carried.insert(std::string(row.command));
    std::set<std::string> resolved_names;
    for (const auto& [command, grants] : resolved.value().allowed)
        resolved_names.insert(command);
    // The command names resolved from the source files must equal the rows of
    // `resolved_permission_tables`, so the two tables cannot drift apart. Both hold the same 94
    // commands as the shipped set.
    EXPECT_EQ(carried, resolved_names);
    EXPECT_EQ(carried.size(), 94u);
}

TEST(PermissionCatalogue, RefusesCataloguesAndCapabilitiesThatDoNotResolve)
{
    using nlohmann::json;
    // A minimal valid group whose default set allows only `name`. The capability cases reuse it.
    const json app = {{"group", "core:app"}, {"plugin", "app"}, {"commands", {"name", "version"}},
        {"sets", {{"default", {"allow-name"}}}}};
    struct Case {
        std::vector<json> groups;
        std::vector<json> capabilities;
        const char* message;
    };
    // Each case must fail either while loading groups or while resolving capabilities. A set cycle
    // `a`→`b`→`a` is reported at `a`. A capability's permission is split at its last colon, so
    // `core:app:default` names group `core:app`, while plain `default` names no group.
    const Case cases[] = {
        {{app, app}, {}, "group core:app is defined twice"},
        {{{{"group", "core:app"}, {"plugin", "app"}, {"commands", {"name", "name"}}}}, {},
            "group core:app: command name is listed twice"},
        {{{{"group", "x"}, {"commands", {"a"}}}}, {}, "group x: commands without a plug-in name"},
        {{{{"group", "x"}, {"plugin", "x"}, {"sets", {{"default", {"allow-nothing"}}}}}}, {},
            "unknown permission x:allow-nothing"},
        {{{{"group", "x"}, {"plugin", "x"}, {"sets", {{"a", {"b"}}, {"b", {"a"}}}}}}, {},
            "permission set x:a contains itself"},
        {{{{"group", "x"}, {"plugin", "x"}, {"permissions", {{"allow-urls", {{"commands", {"a"}}}}}}}}, {},
            "group x: permission allow-urls must hold exactly one \"scope\" object"},
        {{app}, {{{"identifier", "main"}, {"windows", {"main"}}, {"permissions", {"core:app:default", "other:x"}}}},
            "capability main: unknown permission group other (in other:x)"},
        {{app}, {{{"identifier", "main"}, {"permissions", {"core:app:default"}}}},
            "capability main: grants nothing without windows or webviews"},
        {{app}, {{{"identifier", "main"}, {"windows", {"main"}}, {"permissions", {"default"}}}},
            "capability main: permission default names no group"},
    };
    for (const Case& c : cases) {
        auto catalogue = lumora::config::PermissionCatalogue::load(c.groups);
        std::string message;
        if (!catalogue) {
            message = catalogue.error().message;
        } else {
            auto resolved = catalogue.value().resolve(c.capabilities);
            // If loading succeeded, resolving must fail. The assertion stops the whole test at the
            // first case that resolves cleanly.
            ASSERT_FALSE(resolved) << c.message;
            message = resolved.error().message;
        }
        // The message is compared word for word, whichever stage produced it.
        EXPECT_EQ(message, c.message);
    }
}

TEST(PermissionCatalogue, GivesOneGrantPerCommandOriginAndCapability)
{
    using nlohmann::json;
    // One group of three commands whose default set allows `name` and `version` but not `exit`.
    auto catalogue = lumora::config::PermissionCatalogue::load({{{"group", "core:app"}, {"plugin", "app"},
        {"commands", {"name", "version", "exit"}}, {"sets", {{"default", {"allow-name", "allow-version"}}}}}});
    ASSERT_TRUE(catalogue);
    // Capability `a` reaches `allow-name` twice, through the default set and directly. Capability
    // `b` is remote-only through webview `view`, allows `name` and denies `exit`.
    auto resolved = catalogue.value().resolve({
        {{"identifier", "a"}, {"windows", {"main"}}, {"permissions", {"core:app:default", "core:app:allow-name"}}},
        {{"identifier", "b"}, {"local", false}, {"remote", {"https://*.example.org/*"}}, {"webviews", {"view"}},
            {"permissions", {"core:app:allow-name", "core:app:deny-exit"}}},
    });
    ASSERT_TRUE(resolved) << resolved.error().message;
    const auto& allowed = resolved.value().allowed;
    // Only `name` and `version` are allowed, because `exit` appears only in a denial.
    ASSERT_EQ(allowed.size(), 2u);
    EXPECT_EQ(allowed.at("plugin:app|version").size(), 1u);
    // `name` gets one grant per capability, not per path: `a`'s two routes merge into one, and `b`
    // adds the second.
    ASSERT_EQ(allowed.at("plugin:app|name").size(), 2u);
    // Grants keep capability order, so index 1 is `b`'s, carrying its remote pattern and webview
    // label.
    EXPECT_EQ(allowed.at("plugin:app|name")[1].remote_url, "https://*.example.org/*");
    EXPECT_EQ(allowed.at("plugin:app|name")[1].webviews, std::vector<std::string>{"view"});
    EXPECT_EQ(resolved.value().denied.at("plugin:app|exit").size(), 1u);
}

} // namespace
