/*
 * Tests the opener plug-in's setup and page script. initialize hands only the plug-in's own
 * settings section to the settings reader, so an extra key fails with that reader's message.
 * page_script supplies the click-intercepting script that pages receive.
 */
#include <gtest/gtest.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "opener/opener_plugin.hpp"
#include "tests/unit/fake_app_handle.hpp"

namespace {

using nlohmann::json;
using vinca::opener::Launcher;
using vinca::opener::OpenerPlugin;

TEST(OpenerPlugin, SetsUpFromItsOwnSectionOnly)
{
    vinca::testing::FakeAppHandle app;
    for (const json& section : {json(), json::object(), json{{"requireLiteralLeadingDot", false}}}) {
        OpenerPlugin opener(Launcher::free_desktop());
        EXPECT_TRUE(opener.initialize(app, section)) << section;
    }
    OpenerPlugin opener(Launcher::free_desktop());
    auto refused = opener.initialize(app, json{{"requireLiteralLeadingDot", true}, {"scope", "x"}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message,
        "unknown setting \"scope\" in the opener's settings; the only one is \"requireLiteralLeadingDot\"");
    EXPECT_EQ(opener.name(), "opener");
}

TEST(OpenerPlugin, BringsTheClickInterceptScript)
{
    OpenerPlugin opener(Launcher::free_desktop());
    auto script = opener.page_script();
    ASSERT_TRUE(script);
    // Only the length and the first and last lines are pinned, so any edit to the script body
    // changes the expected size.
    EXPECT_EQ(script->size(), 664u);
    EXPECT_TRUE(script->starts_with("window.addEventListener('click', function (e) {\n"));
    EXPECT_TRUE(script->ends_with("});\n"));
}

} // namespace
