// The image and menu plug-ins in a running application on the fake backend:
// whose objects a page may use, and what reaches the windows.
#include <gtest/gtest.h>

#include "tests/unit/running_app.hpp"

namespace {

using vinca::testing::call;
using vinca::testing::FakeRecord;
using vinca::testing::run_app;

// A one-pixel image description in the form the image plug-in's "new" command takes: RGBA bytes
// plus width and height.
const nlohmann::json red_pixel = {{"rgba", {255, 0, 0, 255}}, {"width", 1}, {"height", 1}};

// Resources are scoped per webview. call's last argument names the calling webview, and an image
// or menu item made without naming one is unknown to "other", so its commands fail with the
// plug-in's invalid-args message quoting the rid.
TEST(MediaPlugins, AWebviewUsesOnlyItsOwnImagesAndMenus)
{
    run_app(std::make_shared<FakeRecord>(), [](vinca::AppHandle& app) {
        auto image = call(app, "image", "new", red_pixel);
        ASSERT_TRUE(image.ok) << image.value;
        auto item = call(app, "menu", "new", {{"kind", "MenuItem"}, {"options", {{"text", "A"}}}});
        ASSERT_TRUE(item.ok) << item.value;
        // The menu plug-in's "new" answers an array whose first element is the rid, while the
        // image plug-in answers the rid itself.
        const auto item_rid = item.value[0];

        EXPECT_EQ(
            call(app, "image", "size", {{"rid", image.value}}).value, (nlohmann::json{{"width", 1}, {"height", 1}}));
        auto elsewhere = call(app, "image", "size", {{"rid", image.value}}, "other");
        EXPECT_FALSE(elsewhere.ok);
        // The error text embeds the rid's JSON form produced by dump(), so the expected string
        // follows that form exactly.
        EXPECT_EQ(elsewhere.value, "invalid args `rid` for command `size`: no image with rid " + image.value.dump());
        auto menu_elsewhere = call(app, "menu", "text", {{"rid", item_rid}, {"kind", "MenuItem"}}, "other");
        EXPECT_FALSE(menu_elsewhere.ok);
        EXPECT_EQ(
            menu_elsewhere.value, "invalid args `rid` for command `text`: no menu object with rid " + item_rid.dump());
        // Nor as an icon.
        auto icon = call(app, "menu", "new", {{"kind", "Icon"}, {"options", {{"icon", image.value}}}}, "other");
        // Only the failure is checked here, not its message.
        EXPECT_FALSE(icon.ok);
    });
}

// create_default answers a pair: [0] is a handle rid and [1] is the menu's id. Two calls give
// distinct handles of distinct menus, and neither is installed until set_as_app_menu or
// set_as_window_menu is called.
TEST(MediaPlugins, MenusReachTheWindowsThatShowThem)
{
    auto record = std::make_shared<FakeRecord>();
    run_app(record, [record](vinca::AppHandle& app) {
        auto first = call(app, "menu", "create_default", {});
        auto second = call(app, "menu", "create_default", {});
        ASSERT_TRUE(first.ok && second.ok);
        EXPECT_NE(first.value[0], second.value[0]);
        EXPECT_NE(first.value[1], second.value[1]);
        EXPECT_TRUE(record->application_menus.empty()) << "a copy is installed nowhere";
        EXPECT_TRUE(record->window_menus.empty());

        EXPECT_EQ(call(app, "menu", "set_as_app_menu", {{"rid", first.value[0]}}).value, nullptr);
        // The entries are keyed by window label, so this running app has two windows, "main" and
        // "other".
        ASSERT_EQ(record->application_menus.size(), 2u) << "every window shows the application menu";
        EXPECT_EQ(record->application_menus["other"]->id(), first.value[1]);
        // set_as_app_menu answers the menu it replaced, so [1] matches first's id while [0] is a
        // freshly issued rid.
        auto previous = call(app, "menu", "set_as_app_menu", {{"rid", second.value[0]}});
        ASSERT_TRUE(previous.ok);
        EXPECT_EQ(previous.value[1], first.value[1]);
        EXPECT_NE(previous.value[0], first.value[0]) << "a new handle of the previous menu";

        // A Menu bar with one child "Sub"; the nested "items" array, empty here, makes that child
        // a submenu.
        auto bar = call(app, "menu", "new",
            {{"kind", "Menu"}, {"options", {{"items", {{{"text", "Sub"}, {"items", nlohmann::json::array()}}}}}}});
        ASSERT_TRUE(bar.ok) << bar.value;
        // The menu goes to "other" only, which leaves "main" without a window menu.
        EXPECT_EQ(call(app, "menu", "set_as_window_menu", {{"rid", bar.value[0]}, {"window", "other"}}).value, nullptr);
        EXPECT_FALSE(record->window_menus.contains("main"));
        // items answers one array per child, where [0] is the child's rid and [2] is its kind
        // name.
        auto submenu = call(app, "menu", "items", {{"rid", bar.value[0]}, {"kind", "Menu"}}).value[0];
        EXPECT_EQ(submenu[2], "Submenu");
        // The popup is made from the default webview, so the record files it under "main", which
        // is checked after run_app returns.
        EXPECT_TRUE(call(app, "menu", "popup",
            {{"rid", submenu[0]}, {"kind", "Submenu"}, {"at", {{"Logical", {{"x", 1}, {"y", 2}}}}}})
                        .ok);
    });
    // These checks run after run_app has returned, so they see everything the fake backend
    // recorded.
    ASSERT_EQ(record->window_menus.size(), 1u);
    EXPECT_EQ(record->window_menus["other"]->items().at(0)->text(), "Sub");
    ASSERT_EQ(record->popups["main"].size(), 1u);
    EXPECT_EQ(record->popups["main"][0]->text(), "Sub");
}

// Closing the rid drops only the plug-in's handle. The window's shared_ptr keeps the node alive,
// and once the window entry is erased no owner is left, so the weak_ptr expires.
TEST(MediaPlugins, AWindowMenuGoesWithTheWindowThatShowsIt)
{
    auto record = std::make_shared<FakeRecord>();
    run_app(record, [record](vinca::AppHandle& app) {
        auto bar = call(app, "menu", "new", {{"kind", "Menu"}});
        ASSERT_TRUE(bar.ok) << bar.value;
        ASSERT_TRUE(call(app, "menu", "set_as_window_menu", {{"rid", bar.value[0]}, {"window", "other"}}).ok);
        // The installed menu may reach the record only after queued loop work runs, so the loop is
        // drained until it shows up before the weak reference is taken.
        record->loop.drain_until([&] { return record->window_menus.contains("other"); });
        std::weak_ptr<vinca::MenuNode> shown = record->window_menus["other"];
        ASSERT_TRUE(call(app, "resources", "close", {{"rid", bar.value[0]}}).ok);
        EXPECT_FALSE(shown.expired()) << "the window still shows it";

        record->window_menus.erase("other"); // as a window that is gone lets go of its menu
        EXPECT_TRUE(shown.expired()) << "the menu plug-in keeps no menu of a window that is gone";
    });
}

} // namespace
