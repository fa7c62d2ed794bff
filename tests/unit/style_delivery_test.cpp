/*
 * Tests `json_string_literal`, which quotes text as a JSON string and refuses invalid UTF-8. It
 * escapes quotes, backslashes and control characters, and leaves slash, DEL and any valid UTF-8 as
 * they are. Also checks the shipped lock stylesheet and the one-line script that assigns it to
 * `window.__LMA_CSS`, which falls back to an empty string when the writer refuses the text.
 * Finally checks that the lock script carries the site address this build was configured with.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "page/page_texts.hpp"
#include "vinca/json_literal.hpp"

namespace {

TEST(JsonStringLiteral, EscapesOnlyWhatJsonRequires)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", R"("")"},
        {"plain text", R"("plain text")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"a/b", R"("a/b")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"\x0b\x1b", R"("\u000b\u001b")"},
        {"\x7f", "\"\x7f\""},
        {"支付宝支付", "\"支付宝支付\""},
        {"\u2028\u2029", "\"\u2028\u2029\""},
        {"😀", "\"😀\""},
    };
    for (const auto& [text, literal] : cases) {
        auto written = vinca::json_string_literal(text);
        ASSERT_TRUE(written) << literal;
        EXPECT_EQ(written.value(), literal);
    }
}

TEST(JsonStringLiteral, RefusesInvalidUtf8)
{
    // Three malformed byte sequences, each of which must be refused.
    for (const char* text : {"\xff", "abc\xc3", "\xed\xa0\x80"})
        EXPECT_FALSE(vinca::json_string_literal(text)) << text;
}

TEST(StyleDelivery, CarriesTheShippedStylesheet)
{
    std::string_view css = lumora::page::lock_css();
    // The fixed size and newline count tie the test to the shipped file, so any edit to the
    // stylesheet must update them.
    ASSERT_EQ(css.size(), 661u);
    ASSERT_EQ(std::count(css.begin(), css.end(), '\n'), 19);
    // Newlines are its only characters that need escaping, which makes the script length below
    // exactly predictable.
    EXPECT_TRUE(std::none_of(css.begin(), css.end(),
        [](unsigned char c) { return c == '"' || c == '\\' || (c < 0x20 && c != '\n') || c == 0x7f; }));

    std::string script = lumora::page::style_delivery_script(css);
    // 702 = 661 bytes of CSS + 19 extra bytes for the 19 newlines written as `\n` + the
    // 20-character prefix `window.__LMA_CSS = "` + the 2 closing characters `";`.
    EXPECT_EQ(script.size(), 702u);
    EXPECT_TRUE(script.starts_with("window.__LMA_CSS = \""));
    EXPECT_TRUE(script.ends_with("!important;\\n}\\n\";"));
    EXPECT_NE(script.find("页面锁定样式"), std::string::npos);
    // Every newline is escaped, so the script is a single line.
    EXPECT_EQ(script.find('\n'), std::string::npos);
}

TEST(StyleDelivery, FallsBackToTheEmptyStringForTextTheWriterRefuses)
{
    // A tab is escaped as `\t`. A stray 0xff byte makes the writer refuse, so the script assigns
    // an empty string rather than a broken literal.
    EXPECT_EQ(lumora::page::style_delivery_script("a\tb"), "window.__LMA_CSS = \"a\\tb\";");
    EXPECT_EQ(lumora::page::style_delivery_script("bad \xff byte"), "window.__LMA_CSS = \"\";");
}

TEST(LockScript, CarriesTheSiteAddressOfThisBuild)
{
    std::string_view script = lumora::page::lock_js();
    EXPECT_NE(script.find("var SITE = '" LUMORA_SITE_URL_FOR_TESTS "';"), std::string_view::npos);
    // Any `@LUMORA_` left in the text is a build placeholder that was not substituted.
    EXPECT_EQ(script.find("@LUMORA_"), std::string_view::npos) << "an unreplaced build placeholder";
}

} // namespace
