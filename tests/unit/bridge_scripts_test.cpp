/*
 * Checks how BridgeScripts assembles the scripts injected into a webview. A Fixture builds one
 * from a fresh invoke key, a Config and fixed placeholder sources. Each test calls for_webview
 * with a window label, a webview label and extra scripts, then inspects each entry's order, source
 * text, frame scope and world. Other tests cover how config flags change or refuse the list, the
 * order of the built-in plug-in names, and how fill_template substitutes placeholders and words
 * its errors.
 */
#include <gtest/gtest.h>

#include "builtin/builtin_plugins.hpp"
#include "vinca/framework_js.hpp"
#include "vinca/plugin.hpp"
#include "vinca/bridge_scripts.hpp"
#include "vinca/script_template.hpp"

namespace {

// Each Fixture generates its own key, so a test can search the output for that exact text. The
// constructor turns with_global_bridge on, which gives the full list; a test that wants it off
// must reset the flag before calling scripts().
struct Fixture {
    vinca::InvokeKey key = vinca::InvokeKey::generate().value();
    vinca::Config config;

    Fixture() { config.app.with_global_bridge = true; }

    // create runs anew on every call, so config changes made after construction still take effect.
    // The first pair of sources becomes entries 7 and 8 (wrapped in an IIFE), and the second pair
    // becomes entries 9 and 10 (kept verbatim).
    vinca::Result<vinca::BridgeScripts> scripts()
    {
        return vinca::BridgeScripts::create(
            {"/* shim */", key, config, {"/* path */", "/* event */"}, {"/* api bundle */", "/* opener api */"}});
    }
};

// Substring test used for script bodies too long to compare whole.
bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

TEST(BridgeScripts, PutsTheFrameworkAheadOfTheWebviewsOwnScripts)
{
    Fixture fixture;
    auto scripts = fixture.scripts();
    ASSERT_TRUE(scripts) << scripts.error().message;
    // The two extra scripts go after the 11 framework entries, giving 13 in all.
    auto list = scripts.value().for_webview("main", "main",
        {{"/* style delivery */", vinca::FrameScope::MainFrameOnly}, {"/* lock */", vinca::FrameScope::MainFrameOnly}});
    ASSERT_TRUE(list);
    const auto& entries = list.value();
    ASSERT_EQ(entries.size(), 13u);

    // The bridge's private world: the shim, then the sender with the key.
    EXPECT_EQ(entries[0].source, "/* shim */");
    EXPECT_TRUE(contains(entries[1].source, fixture.key.text())) << "sender";
    // The page's world.
    EXPECT_TRUE(contains(entries[2].source, "Object.defineProperty(window, 'ipc'")) << "window.ipc";
    EXPECT_EQ(entries[3].source, vinca::framework_js::bootstrap());
    EXPECT_TRUE(contains(entries[4].source, "Object.defineProperty(internals, 'postMessage'")) << "transport";
    EXPECT_TRUE(contains(entries[5].source, "currentWindow: { label: \"main\" }")) << "metadata";
    EXPECT_TRUE(contains(entries[6].source, "define('invoke'")) << "core";
    EXPECT_EQ(entries[7].source, "(function () { /* path */ })();");
    EXPECT_EQ(entries[8].source, "(function () { /* event */ })();");
    EXPECT_EQ(entries[9].source, "/* api bundle */");
    EXPECT_EQ(entries[10].source, "/* opener api */");
    EXPECT_EQ(entries[11].source, "/* style delivery */");
    EXPECT_EQ(entries[12].source, "/* lock */");
    // Only indices 0 and 1 run in the bridge world. The key must appear in entry 1 and in none of
    // entries 2 to 12.
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].scope, vinca::FrameScope::MainFrameOnly) << i;
        EXPECT_EQ(entries[i].world, i < 2 ? vinca::ScriptWorld::Bridge : vinca::ScriptWorld::Page) << i;
        if (i >= 2) {
            EXPECT_FALSE(contains(entries[i].source, fixture.key.text())) << "the key stays out of the page's world";
        }
    }
}

TEST(BridgeScripts, WritesTheTemplatedValuesAsJsonParseCalls)
{
    Fixture fixture;
    auto scripts = fixture.scripts();
    ASSERT_TRUE(scripts);
    // Labels containing a double quote, an apostrophe and a backslash test escaping. The metadata
    // script writes them as JSON string literals, so the quote and backslash are escaped and the
    // apostrophe stays bare.
    auto list = scripts.value().for_webview("we\"ird'", "view\\1", {});
    ASSERT_TRUE(list);
    const std::string& sender = list.value()[1].source;
    // Templated strings appear as JSON.parse of a single-quoted JSON literal. The call size limit
    // 16777216 (2^24, 16 MiB) is written as a plain number.
    EXPECT_TRUE(contains(sender, "var invokeKey = JSON.parse('\"" + fixture.key.text() + "\"');")) << sender;
    EXPECT_TRUE(contains(sender, "var osName = JSON.parse('\"linux\"');"));
    EXPECT_TRUE(contains(sender, "var maxCallSize = 16777216;"));
    const std::string& transport = list.value()[4].source;
    EXPECT_TRUE(contains(transport, "var channelFetchCommand = JSON.parse('\"plugin:__VINCA_CHANNEL__|fetch\"');"));
    EXPECT_TRUE(contains(transport, "var serialize = (function () {")) << "the serializer, verbatim";
    // No __TEMPLATE_ marker may survive in the sender, the window.ipc script or the transport.
    for (const std::string& script : {sender, list.value()[2].source, transport})
        EXPECT_FALSE(contains(script, "__TEMPLATE_")) << script;

    const std::string& metadata = list.value()[5].source;
    EXPECT_TRUE(contains(metadata, R"(currentWindow: { label: "we\"ird'" })")) << metadata;
    EXPECT_TRUE(contains(metadata, R"(currentWebview: { label: "view\\1" })")) << metadata;

    const std::string& core = list.value()[6].source;
    // The core script embeds the pattern setting as frozen parsed JSON. Without freeze_prototype
    // it must not freeze Object.prototype.
    EXPECT_TRUE(contains(core, R"(deepFreeze(JSON.parse('{"pattern":"brownfield"}')))"));
    EXPECT_FALSE(contains(core, "Object.freeze(Object.prototype)"));
    for (std::string_view part :
        {vinca::framework_js::ipc(), vinca::framework_js::core(), vinca::framework_js::event()})
        EXPECT_TRUE(contains(core, part)) << "each part of the core script, verbatim";
    // The ipc, core and event parts appear in that order within the one core script.
    EXPECT_LT(core.find(vinca::framework_js::ipc()), core.find(vinca::framework_js::core()));
    EXPECT_LT(core.find(vinca::framework_js::core()), core.find(vinca::framework_js::event()));
}

TEST(BridgeScripts, FollowsTheSecurityAndBridgeSettings)
{
    Fixture frozen;
    frozen.config.security.freeze_prototype = true;
    auto list = frozen.scripts().value().for_webview("main", "main", {});
    ASSERT_TRUE(list);
    const std::string& core = list.value()[6].source;
    // With freeze_prototype set, the prototype freeze must come before the pattern marker. If the
    // freeze is missing, find returns npos, which is never less, so the check fails.
    EXPECT_LT(core.find("Object.freeze(Object.prototype)"), core.find("__VINCA_PATTERN__"));

    Fixture without_global;
    without_global.config.app.with_global_bridge = false;
    auto short_list = without_global.scripts().value().for_webview("main", "main", {});
    ASSERT_TRUE(short_list);
    // Nine entries: the 11 framework entries minus the API bundle and opener API, with no extras
    // passed.
    EXPECT_EQ(short_list.value().size(), 9u) << "no API bundle, no opener API";

    Fixture isolated;
    isolated.config.security.isolation = true;
    auto refused = isolated.scripts();
    ASSERT_FALSE(refused);
    // Isolation is refused by create itself, before any webview asks for its list.
    EXPECT_EQ(refused.error().message, "core script: the isolation pattern is not supported");

    Fixture fixture;
    // A window label holding a 0xFF byte, which never occurs in valid UTF-8, makes for_webview
    // fail even though create succeeded.
    EXPECT_FALSE(fixture.scripts().value().for_webview("bad \xff label", "main", {}));
}

TEST(BridgeScripts, BuiltinPluginsBringTheirScriptsInOrder)
{
    // The names must come back in exactly this order; path and event lead the list.
    auto plugins = vinca::builtin::make_builtin_plugins();
    std::vector<std::string> names;
    for (const auto& plugin : plugins)
        names.emplace_back(plugin->name());
    EXPECT_EQ(names,
        (std::vector<std::string>{"path", "event", "window", "webview", "app", "resources", "image", "menu", "tray"}));
    EXPECT_FALSE(plugins[0]->page_script()) << "written when the plug-in is initialised";
}

TEST(ScriptTemplate, FillsEveryPlaceholderAndOnlyThose)
{
    // Every occurrence of a placeholder is replaced. The value is inserted literally, so "$2" is
    // not treated as a back-reference.
    auto filled = vinca::fill_template("a __TEMPLATE_x__ b __TEMPLATE_y__ __TEMPLATE_x__", {{"x", "1"}, {"y", "$2"}});
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled.value(), "a 1 b $2 1");

    // Three failures: a placeholder with no value, a value whose placeholder never appears, and an
    // opening marker with no closing underscores. The last reports the offset of the marker, here
    // 0.
    const std::pair<const char*, const char*> failures[] = {
        {"__TEMPLATE_z__", "no value for template placeholder z"},
        {"nothing", "template has no placeholder x"},
        {"__TEMPLATE_x", "unterminated template placeholder at offset 0"},
    };
    for (auto [text, message] : failures) {
        auto result = vinca::fill_template(text, {{"x", "1"}});
        ASSERT_FALSE(result) << text;
        EXPECT_EQ(result.error().message, message);
    }
}

} // namespace
