/*
 * Tests the menu building pieces. parse_accelerator turns shortcut text into a key and a modifier
 * set for a target system. MenuNode keeps a tree of typed nodes that supports insertion, search,
 * removal, watchers and activation. MenuNode::from_model copies the built default menu into live
 * nodes. Each test makes nodes directly with MenuNode::create and checks the results or the exact
 * error texts.
 */
#include <gtest/gtest.h>

#include "vinca/accelerator_text.hpp"
#include "vinca/default_menu.hpp"
#include "vinca/menu_node.hpp"

namespace {

using vinca::Accelerator;
using vinca::MenuKind;
using vinca::MenuNode;
using vinca::Modifiers;

TEST(AcceleratorText, ReadsModifiersAndKeysAsPagesWriteThem)
{
    struct Case {
        const char* text;
        vinca::TargetOs os;
        Accelerator expected;
    };
    // CmdOrCtrl becomes Control on Linux but Super on macOS. Key names are normalised: "f4" to
    // "F4", "PageDown" to "Page_Down" and "Enter" to "Return". In "Ctrl++" the final '+' is the
    // key, and a lone "+" is a key with no modifiers.
    const Case cases[] = {
        {"CmdOrCtrl+Shift+N", vinca::TargetOs::Linux, {"n", Modifiers::Control | Modifiers::Shift}},
        {"CmdOrCtrl+N", vinca::TargetOs::MacOS, {"n", Modifiers::Super}},
        {"alt+f4", vinca::TargetOs::Linux, {"F4", Modifiers::Alt}},
        {"Ctrl++", vinca::TargetOs::Linux, {"+", Modifiers::Control}},
        {"+", vinca::TargetOs::Linux, {"+", Modifiers::None}},
        {"Super+PageDown", vinca::TargetOs::Linux, {"Page_Down", Modifiers::Super}},
        {"Control+Enter", vinca::TargetOs::Linux, {"Return", Modifiers::Control}},
        {"F24", vinca::TargetOs::Linux, {"F24", Modifiers::None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto accelerator = vinca::parse_accelerator(c.text, c.os);
        ASSERT_TRUE(accelerator) << accelerator.error().message;
        EXPECT_EQ(accelerator.value(), c.expected);
    }
}

TEST(AcceleratorText, NamesWhatItCannotRead)
{
    // Every message quotes the whole shortcut text. "Ctrl++Q" is reported as an unknown modifier,
    // while "Ctrl+" and "Ctrl+F25" fail on the key.
    const std::pair<const char*, const char*> cases[] = {
        {"", "unknown key in shortcut \"\""},
        {"Ctrl+", "unknown key in shortcut \"Ctrl+\""},
        {"Ctrl+F25", "unknown key in shortcut \"Ctrl+F25\""},
        {"Ctrl+Banana", "unknown key in shortcut \"Ctrl+Banana\""},
        {"Hyper+Q", "unknown modifier in shortcut \"Hyper+Q\""},
        {"Ctrl++Q", "unknown modifier in shortcut \"Ctrl++Q\""},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        // No target system is passed here, so these cases use the parser's default.
        auto accelerator = vinca::parse_accelerator(text);
        ASSERT_FALSE(accelerator);
        EXPECT_EQ(accelerator.error().message, message);
    }
}

// Menu is the top-level kind: it can hold Submenus but cannot be inserted anywhere. A MenuItem
// holds nothing. Inserting a node into itself or into one of its descendants is refused as a loop.
TEST(MenuNode, HoldsItemsInOrderAndRefusesEndlessMenus)
{
    auto bar = MenuNode::create(MenuKind::Menu, "bar", "");
    auto file = MenuNode::create(MenuKind::Submenu, "file", "&File");
    auto open = MenuNode::create(MenuKind::MenuItem, "open", "Open");
    auto recent = MenuNode::create(MenuKind::Submenu, "recent", "Recent");
    ASSERT_TRUE(bar->insert(file, 0));
    ASSERT_TRUE(file->insert(open, 99)); // past the end: appended
    ASSERT_TRUE(file->insert(recent, 0));
    // recent ends up ahead of open because it went in at position 0 after open had been appended.
    EXPECT_EQ(file->items(), (std::vector<std::shared_ptr<MenuNode>>{recent, open}));

    // recent already sits inside file, so putting file into recent would close a loop. The same
    // message covers inserting a node into itself.
    EXPECT_EQ(recent->insert(file, 0).error().message, "a submenu cannot be an item of itself");
    EXPECT_EQ(recent->insert(recent, 0).error().message, "a submenu cannot be an item of itself");
    EXPECT_EQ(file->insert(bar, 0).error().message, "a Menu cannot be an item of another menu");
    EXPECT_EQ(open->insert(recent, 0).error().message, "a MenuItem holds no items");

    // find looks up an id through nested submenus, here bar, then file, then open, and answers
    // nullptr when nothing matches.
    EXPECT_EQ(bar->find("open"), open);
    EXPECT_EQ(bar->find("nothing"), nullptr);
    EXPECT_TRUE(bar->contains(*open));
    // remove_at checks the index against the item count, which is 2 here. remove takes a node
    // reference and answers false once that node is no longer present.
    EXPECT_EQ(file->remove_at(5).error().message, "no item at position 5 of 2");
    EXPECT_EQ(file->remove_at(0).value(), recent);
    EXPECT_TRUE(file->remove(*open));
    EXPECT_FALSE(file->remove(*open));
}

TEST(MenuNode, SearchesMenusSharedManyTimesOverOnce)
{
    // Each level holds the next one twice: walking every path would take 2^40 steps.
    auto top = MenuNode::create(MenuKind::Submenu, "level0", "");
    auto level = top;
    // Every node appears twice in its parent, so find and the loop check can only finish quickly
    // if they skip nodes they have already visited.
    for (int depth = 1; depth <= 40; ++depth) {
        auto next = MenuNode::create(MenuKind::Submenu, "level" + std::to_string(depth), "");
        ASSERT_TRUE(level->insert(next, 0));
        ASSERT_TRUE(level->insert(next, 1));
        level = next;
    }
    EXPECT_EQ(top->find("absent"), nullptr);
    // The loop check starts from the deepest level, and top is its ancestor 40 levels up through
    // the shared nodes.
    EXPECT_EQ(level->insert(top, 0).error().message, "a submenu cannot be an item of itself");
}

// Five changes are counted: text, enabled, accelerator and the two activations, each of which
// flips the check state. on_activate sees the state after the flip, so the first press reads "on".
// After unwatch, set_checked no longer reaches the counter.
TEST(MenuNode, TellsItsWatchersOfEveryChangeAndTurnsCheckItemsOver)
{
    auto check = MenuNode::create(MenuKind::Check, "loud", "Loud");
    int changes = 0;
    std::vector<std::string> activated;
    const auto watch = check->watch([&] { ++changes; });
    check->on_activate
        = [&](const MenuNode& node) { activated.push_back(node.id() + (node.checked() ? " on" : " off")); };

    check->set_text("Louder");
    check->set_enabled(false);
    check->set_accelerator(Accelerator{"l", Modifiers::Control});
    check->activate();
    check->activate();
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(activated, (std::vector<std::string>{"loud on", "loud off"}));
    check->unwatch(watch);
    check->set_checked(true);
    EXPECT_EQ(changes, 5);
}

// from_model makes one Submenu per model submenu and one node per standard item. Each such node
// keeps a link to its model item, reached through predefined().
TEST(MenuNode, CopiesTheDefaultMenuAsLiveSubmenusOfStandardItems)
{
    vinca::DefaultMenuSource source{"Lumora", "lumora", "1.0.0", std::nullopt, std::nullopt};
    const vinca::Menu model = vinca::build_default_menu(source, vinca::TargetOs::Linux);
    auto copy = MenuNode::from_model(model);
    ASSERT_EQ(copy->items().size(), model.submenus.size());
    for (std::size_t index = 0; index < model.submenus.size(); ++index) {
        const auto& submenu = copy->items()[index];
        EXPECT_EQ(submenu->kind(), MenuKind::Submenu);
        EXPECT_EQ(submenu->text(), model.submenus[index].text);
        ASSERT_EQ(submenu->items().size(), model.submenus[index].items.size());
        for (std::size_t item = 0; item < submenu->items().size(); ++item) {
            EXPECT_EQ(submenu->items()[item]->predefined()->kind, model.submenus[index].items[item].kind);
            EXPECT_EQ(submenu->items()[item]->accelerator(), model.submenus[index].items[item].accelerator);
        }
    }
    // A change to a standard item's text reaches the item it stands for.
    auto first = copy->items()[1]->items()[0];
    // This is the first item of the second submenu. set_text writes through to the linked model
    // item.
    first->set_text("Other");
    EXPECT_EQ(first->predefined()->text, "Other");
}

} // namespace
