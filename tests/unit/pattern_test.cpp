#include <gtest/gtest.h>

#include "vinca/pattern.hpp"

namespace {

TEST(Pattern, MatchesWholeTexts)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    const Case cases[] = {
        // Window labels: a pattern without wildcards is the whole, exact label.
        {"main", "main", true},
        {"main", "main2", false},
        {"main", "xmain", false},
        {"main", "Main", false},
        {"main", "", false},
        {"", "", true},
        {"", "main", false},
        // Stars match any run, "/" included, also an empty one.
        {"main*", "main", true},
        {"main*", "main-2", true},
        {"*", "", true},
        {"https://*", "https://", true},
        {"https://*", "https://example.org/a/b?c#d", true},
        {"https://*", "HTTPS://example.org/", false},
        {"https://*", "http://example.org/", false},
        {"mailto:*", "mailto:someone@example.org", true},
        {"*.example.org/*", "https://a.b.example.org/x", true},
        {"a*b*c", "abc", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"a**b", "a/x/b", true},
        // "?" is one character, a code point rather than a byte.
        {"m?in", "main", true},
        {"m?in", "min", false},
        {"?", "é", true},
        {"??", "é", false},
        // Sets, ranges and negation.
        {"window-[0-9]", "window-7", true},
        {"window-[0-9]", "window-x", false},
        {"window-[!0-9]", "window-x", true},
        {"window-[!0-9]", "window-7", false},
        {"[ab-]", "-", true},
        {"[-a]", "-", true},
        {"[]]", "]", true},
        {"[!]]", "]", false},
        {"[!]]", "a", true},
        {"[*?]", "*", true},
        {"[*?]", "x", false},
        {"[à-ä]", "â", true},
        // A byte that is not UTF-8 matches itself and wildcards, never a character.
        {"?", "\xff", true},
        {"\xff", "\xff", true},
        {"\xff", "\xfe", false},
        {"[\x01-\x7f]", "\xff", false},
        {"\xc3", "é", false},
    };
    for (const Case& c : cases) {
        auto pattern = vinca::Pattern::compile(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern << ": " << pattern.error().message;
        EXPECT_EQ(pattern.value().matches(c.text), c.matches) << c.pattern << " vs " << c.text;
    }
}

TEST(Pattern, StaysFastOnManyStars)
{
    auto pattern = vinca::Pattern::compile("*a*a*a*a*a*a*a*a*a*a*a*a*b");
    ASSERT_TRUE(pattern);
    EXPECT_FALSE(pattern.value().matches(std::string(5000, 'a')));
}

TEST(Pattern, ReportsSyntaxErrorsWithTheirPosition)
{
    const std::pair<const char*, const char*> cases[] = {
        {"[abc", "Pattern syntax error near position 0: unterminated character set"},
        {"main[", "Pattern syntax error near position 4: unterminated character set"},
        {"[]", "Pattern syntax error near position 0: unterminated character set"},
        {"é[!", "Pattern syntax error near position 1: unterminated character set"},
        {"x[z-a]", "Pattern syntax error near position 2: character range out of order"},
    };
    for (auto [text, message] : cases) {
        auto pattern = vinca::Pattern::compile(text);
        ASSERT_FALSE(pattern) << text;
        EXPECT_EQ(pattern.error().message, message);
    }
}

} // namespace
