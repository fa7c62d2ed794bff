/*
 * Tests the event target rules: EventTarget::from_json reads a target sent by the page,
 * event_reaches decides whether an event addressed to one target reaches a listener registered on
 * another, and is_valid_event_name limits event names to a small character set.
 */
#include <gtest/gtest.h>

#include "vinca/event_target.hpp"

namespace {

using vinca::EventTarget;
using Kind = EventTarget::Kind;

TEST(EventTarget, ReadsThePagesTargets)
{
    struct Case {
        const char* json;
        std::optional<EventTarget> expected; // nothing: an error
    };
    // "App" ignores any label and stores it empty. Window kinds need a string label. An unknown
    // kind, a missing kind or a non-object value is an error.
    const Case cases[] = {
        {R"({"kind":"Any"})", EventTarget::any()},
        {R"({"kind":"App","label":"ignored"})", EventTarget{Kind::App, ""}},
        {R"({"kind":"AnyLabel","label":"main"})", EventTarget{Kind::AnyLabel, "main"}},
        {R"({"kind":"WebviewWindow","label":"w"})", EventTarget{Kind::WebviewWindow, "w"}},
        {R"({"kind":"Window"})", std::nullopt},
        {R"({"kind":"Window","label":3})", std::nullopt},
        {R"({"kind":"Elsewhere","label":"x"})", std::nullopt},
        {R"({"label":"x"})", std::nullopt},
        {R"("main")", std::nullopt},
        {R"(null)", std::nullopt},
    };
    for (const Case& c : cases) {
        auto target = EventTarget::from_json(nlohmann::json::parse(c.json));
        ASSERT_EQ(target.has_value(), c.expected.has_value()) << c.json;
        if (c.expected) {
            EXPECT_EQ(target.value(), *c.expected) << c.json;
        }
    }
}

TEST(EventTarget, AnEventReachesTheListenersItIsFor)
{
    const EventTarget any = EventTarget::any();
    const EventTarget app{Kind::App, ""};
    const EventTarget main_window{Kind::Window, "main"};
    const EventTarget main_webview{Kind::Webview, "main"};
    const EventTarget main_label{Kind::AnyLabel, "main"};
    const EventTarget other_window{Kind::WebviewWindow, "other"};
    struct Case {
        EventTarget event;
        EventTarget listener;
        bool reaches;
    };
    // In these cases Any on either side always reaches. A "main" window event also reaches
    // AnyLabel and Webview listeners labelled "main", so the label decides across those kinds. App
    // reaches only App and Any, and a different label never matches.
    const Case cases[] = {
        {any, main_window, true},
        {any, app, true},
        {main_window, any, true},
        {main_window, main_label, true},
        {main_window, main_webview, true},
        {main_window, other_window, false},
        {main_window, app, false},
        {app, app, true},
        {app, main_label, false},
        {other_window, main_label, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vinca::event_reaches(c.event, c.listener), c.reaches)
            << int(c.event.kind) << c.event.label << " -> " << int(c.listener.kind) << c.listener.label;
}

TEST(EventTarget, EventNamesAreAPlainAlphabet)
{
    // The accepted names use only ASCII letters, digits and the characters - / : _. The rejected
    // ones include the empty name, whitespace, quotes, control characters, non-ASCII, dots and
    // angle brackets.
    for (const char* name : {"greet", "vinca://resize", "a-b_c/d:e", "X9"})
        EXPECT_TRUE(vinca::is_valid_event_name(name)) << name;
    for (const char* name : {"", "with space", "quote'", "new\nline", "é", "a.b", "</script>"})
        EXPECT_FALSE(vinca::is_valid_event_name(name)) << name;
}

} // namespace
