#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vinca/result.hpp"

namespace vinca {

// Whether a wildcard may match the "." that begins a path component (the
// first character, or one right after a "/"). File-system scopes keep hidden
// files out of reach unless a pattern names the dot itself.
enum class LeadingDot { Any, Literal };

// A shell-style wildcard pattern matched against a whole text, case-sensitive:
// "*" matches any run of characters ("/" included), "?" one character, and
// "[...]" one character of a set of characters and ranges ("a-z"), or of
// everything else when the set begins with "!". A "]" right after the opening
// bracket (or after "!") and a "-" at either end of a set stand for
// themselves; "[*]" and "[?]" match a literal star and question mark. Every
// other character, "\" included, stands for itself. Characters are Unicode
// code points.
class Pattern {
public:
    // Fails with "Pattern syntax error near position N: reason", N being the
    // zero-based code-point position of the fault.
    static Result<Pattern> compile(std::string_view text);

    // Runs in time proportional to the text's length times the pattern's,
    // however many stars the pattern has.
    bool matches(std::string_view text, LeadingDot leading_dot = LeadingDot::Any) const;

    const std::string& text() const { return m_text; }

private:
    struct Token {
        enum class Kind { Literal, AnyOne, AnyRun, Set };
        Kind kind;
        char32_t literal = 0;
        bool negated = false;
        std::vector<std::pair<char32_t, char32_t>> ranges; // inclusive
    };

    static bool matches_one(const Token& token, char32_t c);

    std::string m_text;
    std::vector<Token> m_tokens;
};

} // namespace vinca
