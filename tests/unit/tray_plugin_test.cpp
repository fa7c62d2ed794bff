// The tray plug-in in a running application on the fake backend: what a page
// may make, change and find, what it may not, and when icons leave the panel.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "tests/unit/running_app.hpp"
#include "vinca/predefined_items.hpp"

namespace {

using json = nlohmann::json;
using vinca::testing::call;
using vinca::testing::FakeRecord;
using vinca::testing::run_app;

// A one-pixel image in the form the image plug-in's "new" command takes. The four RGBA bytes make
// an opaque blue, and width and height are both 1. The first test checks that the tray's icon
// holds exactly these bytes.
const json blue_pixel = {{"rgba", {0, 0, 255, 255}}, {"width", 1}, {"height", 1}};

// Counts the scripts that the fake backend evaluated in the webview with this label and that
// contain text as a substring. at() throws if nothing was ever evaluated under that label, so a
// page that never got a script fails the test instead of counting zero.
size_t scripts_with(const FakeRecord& record, const std::string& label, std::string_view text)
{
    const auto& scripts = record.evaluated.at(label);
    return std::count_if(scripts.begin(), scripts.end(),
        [&](const std::string& script) { return script.find(text) != std::string::npos; });
}

// Makes one icon with every option set, then calls each setter in turn. After each call it checks
// the fake backend's record, so every setter is tested against a state the creator had already
// filled in.
TEST(TrayPlugin, MakesAnIconWithItsOptionsAndChangesIt)
{
    auto record = std::make_shared<FakeRecord>();
    std::filesystem::path own_directory;
    // run_app runs the lambda inside the application's loop. own_directory is captured by
    // reference so the temporary directory can be removed after run_app returns.
    run_app(record, [&](vinca::AppHandle& app) {
        record->native.at("main")->on_document_replaced(); // a page is shown, for its channel
        auto image = call(app, "image", "new", blue_pixel);
        auto menu = call(app, "menu", "new", {{"kind", "Menu"}, {"options", {{"items", {{{"text", "Open"}}}}}}});
        ASSERT_TRUE(image.ok && menu.ok);
        // The menu is passed as a [rid, kind] pair. The answer is [rid, id], and the given id
        // "status" comes back in the second slot.
        auto made = call(app, "tray", "new",
            {{"options",
                 {{"id", "status"}, {"icon", image.value}, {"menu", {menu.value[0], "Menu"}}, {"tooltip", "Tip"},
                     {"title", "Title"}, {"iconAsTemplate", true}, {"showMenuOnLeftClick", false}}},
                {"handler", "__CHANNEL__:7"}});
        ASSERT_TRUE(made.ok) << made.value;
        EXPECT_EQ(made.value[1], "status");
        // The rid is kept as JSON so that every later command passes it back unchanged.
        const json rid = made.value[0];
        // A reference into the record, keyed by the icon's id. Each setter's effect is read
        // through it without looking the icon up again.
        auto& tray = record->trays.at("status");
        EXPECT_EQ(tray.icon.rgba, (std::vector<std::uint8_t>{0, 0, 255, 255}));
        EXPECT_EQ(tray.menu->items().at(0)->text(), "Open");
        EXPECT_EQ(tray.tooltip, "Tip");
        EXPECT_EQ(tray.title, "Title");
        EXPECT_TRUE(tray.icon_as_template);
        EXPECT_FALSE(tray.menu_on_left_click);
        // An empty optional here means no directory was chosen, so the backend uses a place of its
        // own.
        EXPECT_FALSE(tray.temp_dir_path) << "the backend's own place";

        // Changes, and null where a value may be taken away.
        auto submenu = call(app, "menu", "new", {{"kind", "Submenu"}, {"options", {{"text", "More"}}}});
        // A Submenu is accepted wherever a Menu is, and null removes the menu altogether.
        EXPECT_TRUE(call(app, "tray", "set_menu", {{"rid", rid}, {"menu", submenu.value[0]}}).ok);
        EXPECT_EQ(tray.menu->text(), "More");
        EXPECT_TRUE(call(app, "tray", "set_menu", {{"rid", rid}, {"menu", nullptr}}).ok);
        EXPECT_FALSE(tray.menu);
        EXPECT_TRUE(call(app, "tray", "set_tooltip", {{"rid", rid}, {"tooltip", nullptr}}).ok);
        EXPECT_FALSE(tray.tooltip);
        EXPECT_TRUE(call(app, "tray", "set_title", {{"rid", rid}, {"title", "New"}}).ok);
        EXPECT_EQ(tray.title, "New");
        EXPECT_TRUE(call(app, "tray", "set_visible", {{"rid", rid}, {"visible", false}}).ok);
        EXPECT_FALSE(tray.visible);
        EXPECT_TRUE(call(app, "tray", "set_icon_as_template", {{"rid", rid}, {"asTemplate", false}}).ok);
        EXPECT_FALSE(tray.icon_as_template);
        EXPECT_TRUE(call(app, "tray", "set_show_menu_on_left_click", {{"rid", rid}, {"onLeft", true}}).ok);
        EXPECT_TRUE(tray.menu_on_left_click);
        EXPECT_TRUE(call(app, "tray", "set_icon", {{"rid", rid}, {"icon", nullptr}}).ok);
        // Only the width is compared. A null icon falls back to the application's default window
        // icon.
        EXPECT_EQ(tray.icon.width, app.context().default_window_icon.width) << "null is the application's icon";
        EXPECT_TRUE(
            call(app, "tray", "set_icon_with_as_template", {{"rid", rid}, {"icon", image.value}, {"asTemplate", true}})
                .ok);
        EXPECT_EQ(tray.icon.width, 1u);
        EXPECT_TRUE(tray.icon_as_template);

        // mkdtemp replaces the XXXXXX suffix in place and creates the directory with mode 0700.
        // That mode leaves it writable only by this user, which set_temp_dir_path accepts. The
        // refusal test shows that a group-writable directory is refused.
        char directory[] = "/tmp/lumora-tray-test-XXXXXX";
        ASSERT_NE(::mkdtemp(directory), nullptr);
        own_directory = directory;
        EXPECT_TRUE(call(app, "tray", "set_temp_dir_path", {{"rid", rid}, {"path", directory}}).ok);
        EXPECT_EQ(tray.temp_dir_path, directory);
        // Null clears the directory again, leaving the optional empty as it was after creation.
        EXPECT_TRUE(call(app, "tray", "set_temp_dir_path", {{"rid", rid}, {"path", nullptr}}).ok);
        EXPECT_FALSE(tray.temp_dir_path);

        // A standard item of the icon's menu acts on the window whose page made the icon.
        tray.native->on_menu_item(vinca::make_predefined_item(vinca::PredefinedKind::Minimize, std::nullopt));
        EXPECT_EQ(record->log.back(), "minimize");

        // What the system reports reaches the page's channel.
        tray.native->on_event(vinca::TrayScroll{2, vinca::TrayScroll::Direction::Down});
        tray.native->on_event(vinca::TrayClick{vinca::TrayClick::Button::Middle, {10, 20}});
        // The checks run as a main-thread task rather than straight after the events. Each payload
        // is matched whole, with its keys in alphabetical order, and exactly one evaluated script
        // must carry each one.
        app.run_on_main_thread([record] {
            EXPECT_EQ(
                scripts_with(*record, "main", R"({"delta":2,"direction":"Down","id":"status","type":"Scroll"})"), 1u);
            EXPECT_EQ(
                scripts_with(*record, "main",
                    R"({"button":"Middle","buttonState":"Up","id":"status","position":{"x":10,"y":20},"type":"Click"})"),
                1u);
        });
    });
    std::filesystem::remove_all(own_directory);
}

// Ids are looked up only among the calling webview's icons, yet they must be unique across all
// webviews. An icon leaves the panel through remove_by_id, through closing its resource, on a
// reload of its page, or when its window is destroyed.
TEST(TrayPlugin, IdsFindTheCallersIconsAndTheIconGoesWithItsEntry)
{
    auto record = std::make_shared<FakeRecord>();
    run_app(record, [&](vinca::AppHandle& app) {
        // Absent options and null options are both accepted, and each icon gets a generated id.
        auto first = call(app, "tray", "new", {});
        auto second = call(app, "tray", "new", {{"options", nullptr}});
        ASSERT_TRUE(first.ok && second.ok) << first.value << second.value;
        EXPECT_NE(first.value[1], second.value[1]) << "generated ids differ";
        EXPECT_EQ(record->trays.at(first.value[1]).icon.width, app.context().default_window_icon.width)
            << "the application's icon when the page gives none";

        auto named = call(app, "tray", "new", {{"options", {{"id", "named"}}}});
        ASSERT_TRUE(named.ok);
        // The last argument names the calling webview. The id "named" is already held by main's
        // icon, so "other" is refused even though it could not find that icon by id.
        auto again = call(app, "tray", "new", {{"options", {{"id", "named"}}}}, "other");
        EXPECT_FALSE(again.ok);
        EXPECT_EQ(
            again.value, "invalid args `options` for command `new`: a tray icon with id \"named\" already exists");

        // get_by_id answers the rid, which is the first element of what "new" returned.
        EXPECT_EQ(call(app, "tray", "get_by_id", {{"id", "named"}}).value, named.value[0]);
        EXPECT_EQ(call(app, "tray", "get_by_id", {{"id", "named"}}, "other").value, nullptr)
            << "another webview's icon is not found";
        EXPECT_EQ(call(app, "tray", "get_by_id", {{"id", "nothing"}}).value, nullptr);
        // The answer is null whether or not anything was removed. Only the record shows that
        // main's icon survived.
        EXPECT_EQ(call(app, "tray", "remove_by_id", {{"id", "named"}}, "other").value, nullptr);
        EXPECT_FALSE(record->trays.at("named").removed) << "nor removed from there";

        EXPECT_EQ(call(app, "tray", "remove_by_id", {{"id", "named"}}).value, nullptr);
        EXPECT_TRUE(record->trays.at("named").removed);
        EXPECT_EQ(call(app, "tray", "get_by_id", {{"id", "named"}}).value, nullptr);
        // Once removed, the id can be taken by any webview.
        EXPECT_TRUE(call(app, "tray", "new", {{"options", {{"id", "named"}}}}, "other").ok) << "the id is free again";

        // Closing the rid through the resources plug-in removes the icon just as remove_by_id
        // does.
        EXPECT_TRUE(call(app, "resources", "close", {{"rid", first.value[0]}}).ok);
        EXPECT_TRUE(record->trays.at(first.value[1]).removed);

        // A reload leaves no icon of the old page on the panel.
        record->native.at("main")->on_document_replaced();
        EXPECT_TRUE(record->trays.at(second.value[1]).removed);
        EXPECT_FALSE(record->trays.at("named").removed) << "the other webview's stays";
        // Destroying the "other" window removes the icon it made. The check is queued as a
        // main-thread task instead of being made at once.
        record->native.at("other")->on_destroyed();
        app.run_on_main_thread([record] { EXPECT_TRUE(record->trays.at("named").removed) << "gone with its window"; });
    });
}

// Each case must fail with a string that begins with the expected text. Cases ending in ": "
// therefore accept any detail after that prefix. No refused call may add an icon or change the
// icon "mine".
TEST(TrayPlugin, RefusesBadInputWithItsReason)
{
    auto record = std::make_shared<FakeRecord>();
    run_app(record, [&](vinca::AppHandle& app) {
        const json image = call(app, "image", "new", blue_pixel).value;
        const json item = call(app, "menu", "new", {{"kind", "MenuItem"}, {"options", {{"text", "x"}}}}).value[0];
        // This menu is made by "other", so a call from "main" does not find it and gets "no menu
        // object".
        const json elsewhere = call(app, "menu", "new", {{"kind", "Menu"}}, "other").value[0];
        const json tray = call(app, "tray", "new", {{"options", {{"id", "mine"}}}}).value[0];
        const json others_tray = call(app, "tray", "new", {}, "other").value[0];
        // chmod 0775 makes the directory group-writable, so set_temp_dir_path refuses it as
        // writable by other users.
        char made[] = "/tmp/lumora-tray-shared-XXXXXX";
        ASSERT_NE(::mkdtemp(made), nullptr);
        const std::string shared = made;
        ASSERT_EQ(::chmod(made, 0775), 0);

        struct Case {
            const char* command;
            json args;
            std::string error;
        };
        const std::string options = "invalid args `options` for command `new`: ";
        // The image's rid as decimal text, for messages naming an image rid passed where a menu or
        // a tray icon was expected.
        const std::string id = std::to_string(image.get<int>());
        const Case cases[] = {
            {"new", {{"options", 5}}, options + "expected an object of options, got 5"},
            {"new", {{"options", {{"id", 7}}}}, options + "option \"id\" must be a string, got 7"},
            {"new", {{"options", {{"id", ""}}}}, options + "option \"id\" must have 1 to 256 bytes"},
            {"new", {{"options", {{"id", std::string(257, 'x')}}}}, options + "option \"id\" must have 1 to 256 bytes"},
            {"new", {{"options", {{"title", true}}}}, options + "option \"title\" must be a string, got true"},
            {"new", {{"options", {{"tooltip", {1}}}}}, options + "option \"tooltip\" must be a string, got [1]"},
            {"new", {{"options", {{"iconAsTemplate", "yes"}}}},
                options + "option \"iconAsTemplate\" must be true or false, got \"yes\""},
            {"new", {{"options", {{"menuOnLeftClick", 1}}}},
                options + "option \"menuOnLeftClick\" must be true or false, got 1"},
            {"new", {{"options", {{"icon", 424242}}}}, options + "option \"icon\": no image with rid 424242"},
            {"new", {{"options", {{"icon", {0x89, 0x50, 0x4e, 0x47, 13, 10, 26, 10, 1, 2}}}}},
                options + "option \"icon\": corrupt image"},
            {"new", {{"options", {{"icon", {1, 2, 3}}}}}, options + "option \"icon\": unsupported image format"},
            {"new", {{"options", {{"menu", image}}}}, options + "option \"menu\": no menu object with rid " + id},
            {"new", {{"options", {{"menu", {item, "MenuItem"}}}}},
                options + "option \"menu\": rid " + item.dump() + " is a MenuItem, not a Menu or Submenu"},
            {"new", {{"options", {{"menu", elsewhere}}}},
                options + "option \"menu\": no menu object with rid " + elsewhere.dump()},
            {"new", {{"options", {{"menu", "main"}}}},
                options + "option \"menu\": expected a menu as [rid, kind] or a rid, got \"main\""},
            {"new", {{"options", {{"tempDirPath", "relative"}}}},
                options + "option \"tempDirPath\": not an absolute directory path: \"relative\""},
            {"new", {{"handler", 5}}, "invalid args `handler` for command `new`: "},
            {"set_title", {{"rid", 424242}, {"title", "t"}},
                "invalid args `rid` for command `set_title`: no tray icon with rid 424242"},
            {"set_title", {{"rid", others_tray}, {"title", "t"}},
                "invalid args `rid` for command `set_title`: no tray icon with rid " + others_tray.dump()},
            {"set_visible", {{"rid", image}, {"visible", true}},
                "invalid args `rid` for command `set_visible`: no tray icon with rid " + id},
            {"set_visible", {{"rid", tray}, {"visible", "no"}}, "invalid args `visible` for command `set_visible`: "},
            {"set_visible", {{"rid", tray}},
                "invalid args `visible` for command `set_visible`: command set_visible missing required key visible"},
            {"set_title", {{"rid", -1}}, "invalid args `rid` for command `set_title`: number -1 is not a whole number"},
            {"set_menu", {{"rid", tray}, {"menu", image}},
                "invalid args `menu` for command `set_menu`: no menu object with rid " + id},
            {"set_icon", {{"rid", tray}, {"icon", "/nonexistent/icon.png"}},
                "invalid args `icon` for command `set_icon`: cannot read /nonexistent/icon.png: No such file or "
                "directory"},
            {"set_icon", {{"rid", tray}, {"icon", true}},
                "invalid args `icon` for command `set_icon`: expected an image rid, a path or the bytes of an image, "
                "got true"},
            {"set_icon_with_as_template", {{"rid", tray}, {"icon", nullptr}},
                "invalid args `asTemplate` for command `set_icon_with_as_template`: command set_icon_with_as_template "
                "missing required key asTemplate"},
            {"set_temp_dir_path", {{"rid", tray}, {"path", "/nonexistent/place"}},
                "invalid args `path` for command `set_temp_dir_path`: cannot open the directory /nonexistent/place: No "
                "such file or directory"},
            {"set_temp_dir_path", {{"rid", tray}, {"path", shared}},
                "invalid args `path` for command `set_temp_dir_path`: the directory " + shared
                    + " can be written by other users"},
            {"get_by_id", {{"id", 5}}, "invalid args `id` for command `get_by_id`: "},
            {"remove_by_id", json::object(),
                "invalid args `id` for command `remove_by_id`: command remove_by_id missing required key id"},
        };
        // The record only gains entries, so an equal size afterwards shows that no case made an
        // icon.
        const size_t trays_before = record->trays.size();
        for (const Case& c : cases) {
            auto outcome = call(app, "tray", c.command, c.args);
            EXPECT_FALSE(outcome.ok) << c.command << " " << c.args.dump();
            ASSERT_TRUE(outcome.value.is_string()) << outcome.value;
            // If the message is shorter than the expected text, substr returns the whole message
            // and the comparison fails.
            EXPECT_EQ(outcome.value.get<std::string>().substr(0, c.error.size()), c.error) << c.args.dump();
        }
        EXPECT_EQ(record->trays.size(), trays_before) << "no refused call made an icon";
        // "mine" was the target of both refused set_temp_dir_path calls, and its path is still
        // unset.
        EXPECT_FALSE(record->trays.at("mine").temp_dir_path);
        std::filesystem::remove(shared);
    });
}

} // namespace
