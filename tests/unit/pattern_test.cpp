#include <gtest/gtest.h>

#include <string>

#include "vinca/pattern.hpp"

namespace {

using vinca::LeadingDot;
using vinca::Pattern;

TEST(Pattern, MatchesWholeTextsCaseSensitively)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    const Case cases[] = {
        {"https://*", "https://example.org/a/b?c#d", true},
        {"https://*", "https://", true}, // the star matches the empty rest
        {"https://*", "HTTPS://example.org", false},
        {"https://*", " https://example.org", false}, // whole text, not a part of it
        {"http://*", "https://example.org", false},
        {"mailto:*", "mailto:", true},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"a*b", "ab", true},
        {"a*b", "a/x/y/b", true}, // "*" crosses "/"
        {"a*b", "a/x/y/bc", false},
        {"*.txt", ".txt", true},
        {"a**b", "a-b", true},
        {"a?c", "abc", true},
        {"a?c", "a/c", true},
        {"a?c", "ac", false},
        {"a?c", "abbc", false},
        {"?", "é", true}, // one character, not one byte
        {"??", "é", false},
        {"caf?", "café", true},
        {"[abc]x", "bx", true},
        {"[abc]x", "dx", false},
        {"[a-c]", "b", true},
        {"[a-c]", "B", false},
        {"[a-cx-z]", "y", true},
        {"[!a-c]", "d", true},
        {"[!a-c]", "b", false},
        {"[!a-c]", "", false}, // a set takes exactly one character
        {"[]]", "]", true}, // "]" first stands for itself
        {"[!]]", "a", true},
        {"[!]]", "]", false},
        {"[a-]", "-", true},
        {"[-a]", "-", true},
        {"[*]", "*", true}, // how a literal star is written
        {"[*]", "x", false},
        {"[?]", "?", true},
        {"[[]", "[", true},
        {"[é-ë]", "ê", true},
        {"a\\b", "a\\b", true}, // a backslash is an ordinary character
        {"https://*.example.org/*", "https://a.b.example.org/x", true},
        {"https://*.example.org/*", "https://example.org/x", false},
    };
    for (const Case& c : cases) {
        auto pattern = Pattern::compile(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern << ": " << pattern.error().message;
        EXPECT_EQ(pattern.value().matches(c.text), c.matches) << '"' << c.pattern << "\" on \"" << c.text << '"';
    }
}

TEST(Pattern, ReportsSyntaxErrorsWithTheirPosition)
{
    struct Case {
        const char* pattern;
        const char* error;
    };
    const Case cases[] = {
        {"[abc", "Pattern syntax error near position 0: unterminated character set"},
        {"https://[", "Pattern syntax error near position 8: unterminated character set"},
        {"x[]", "Pattern syntax error near position 1: unterminated character set"},
        {"[!]", "Pattern syntax error near position 0: unterminated character set"},
        {"ab[z-a]", "Pattern syntax error near position 3: character range out of order"},
        {"é[z-a]", "Pattern syntax error near position 2: character range out of order"}, // counted in characters
    };
    for (const Case& c : cases) {
        auto pattern = Pattern::compile(c.pattern);
        ASSERT_FALSE(pattern) << c.pattern;
        EXPECT_EQ(pattern.error().message, c.error) << c.pattern;
    }
}

TEST(Pattern, KeepsHiddenNamesFromWildcardsWhenAskedTo)
{
    struct Case {
        const char* pattern;
        const char* path;
        bool with_literal_dot;
        bool with_any_dot;
    };
    const Case cases[] = {
        {"/home/ada/*", "/home/ada/notes.txt", true, true}, {"/home/ada/*", "/home/ada/.ssh/id_ed25519", false, true},
        {"/home/ada/*", "/home/ada/notes/.git/config", false, true}, // a star does not cross a hidden component
        {"/home/ada/.ssh/*", "/home/ada/.ssh/id_ed25519", true, true}, // the dot is named
        {"/home/ada/?ssh", "/home/ada/.ssh", false, true},
        {"/home/ada/[.]ssh", "/home/ada/.ssh", false, true}, // a set is a wildcard too
        {"*", ".profile", false, true},
        {"/home/ada/*.txt", "/home/ada/a.b.txt", true, true}, // only a leading dot is hidden
    };
    for (const Case& c : cases) {
        auto pattern = Pattern::compile(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern;
        EXPECT_EQ(pattern.value().matches(c.path, LeadingDot::Literal), c.with_literal_dot)
            << c.pattern << " " << c.path;
        EXPECT_EQ(pattern.value().matches(c.path, LeadingDot::Any), c.with_any_dot) << c.pattern << " " << c.path;
    }
}

TEST(Pattern, TreatsBytesThatAreNotUtf8AsCharactersOfTheirOwn)
{
    auto any_one = Pattern::compile("a?b").value();
    EXPECT_TRUE(any_one.matches("a\xff"
                                "b"));
    // A lead byte without its continuation is one character; the "b" after it stays a character of its own.
    EXPECT_TRUE(any_one.matches("a\xc3"
                                "b"));
    EXPECT_FALSE(Pattern::compile("a?").value().matches("a\xc3"
                                                        "b"));
    auto negated = Pattern::compile("[!x]").value();
    EXPECT_TRUE(negated.matches("\xff"));
    auto literal = Pattern::compile("\xff").value();
    EXPECT_TRUE(literal.matches("\xff"));
    EXPECT_FALSE(literal.matches("\xfe"));
}

// Backtracking over every way of placing the stars would never finish here;
// the set-of-positions matcher reads the text once.
TEST(Pattern, ManyStarsOnALongTextStayLinear)
{
    auto pattern = Pattern::compile("*a*a*a*a*a*a*a*a*a*a*a*a*b").value();
    std::string text(20000, 'a');
    EXPECT_FALSE(pattern.matches(text));
    EXPECT_TRUE(pattern.matches(text + "b"));
    auto dotted = Pattern::compile("/*a*a*a*a*a*a*a*a*b").value();
    EXPECT_FALSE(dotted.matches("/" + text, LeadingDot::Literal));
}

TEST(Pattern, MatchesWindowLabelsAndAddresses)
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

TEST(Pattern, ReportsSyntaxErrorsInLabelPatterns)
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
