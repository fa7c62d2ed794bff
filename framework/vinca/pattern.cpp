/*
 * Compiles and runs glob patterns over UTF-8 text. compile reads the pattern as code points into
 * tokens: literals, "?", runs of "*" collapsed to one, and bracket sets of ranges with "!"
 * negation. matches advances every reachable token position together, one code point at a time, so
 * the work is text length times pattern length. An option lets only a literal match a "." that
 * opens the text or a "/"-separated component.
 */
#include "vinca/pattern.hpp"

#include <algorithm>

namespace vinca {
namespace {

// The code points of UTF-8 text. A byte that does not begin a valid sequence
// becomes a value above the Unicode range of its own, so it is matched by
// "?", "*" and negated sets but never by a literal or a range.
std::u32string code_points(std::string_view text)
{
    std::u32string points;
    points.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte fixes the length: below 0x80 is one byte, 110xxxxx two, 1110xxxx three,
        // 11110xxx four, and anything else is zero and invalid. For the bytes C3 A9, the length is
        // 2 and the point is (0x03 << 6) | 0x29 = 0xE9.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
        char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f : lead & 0x07;
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xc0) == 0x80;
            point = point << 6 | (next & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && point >= smallest[length] && point <= 0x10ffff && (point < 0xd800 || point > 0xdfff);
        if (valid) {
            points.push_back(point);
            i += length;
        } else {
            // Adding the raw byte keeps different bad bytes apart while staying above every real
            // code point, and decoding resumes at the next byte.
            points.push_back(0x110000 + lead);
            i += 1;
        }
    }
    return points;
}

Error syntax_error(size_t position, std::string_view reason)
{
    return Error{"Pattern syntax error near position " + std::to_string(position) + ": " + std::string(reason)};
}

} // namespace

Result<Pattern> Pattern::compile(std::string_view text)
{
    Pattern pattern;
    pattern.m_text = text;
    std::u32string points = code_points(text);
    for (size_t i = 0; i < points.size(); ++i) {
        char32_t c = points[i];
        if (c == U'*') {
            // A run of stars means the same as one.
            if (pattern.m_tokens.empty() || pattern.m_tokens.back().kind != Token::Kind::AnyRun)
                pattern.m_tokens.push_back({Token::Kind::AnyRun});
        } else if (c == U'?') {
            pattern.m_tokens.push_back({Token::Kind::AnyOne});
        } else if (c == U'[') {
            Token set{Token::Kind::Set};
            size_t k = i + 1;
            // After "[", a "!" negates the set, and a "]" in the first position is a member rather
            // than the close, so "[]a]" holds "]" and "a".
            if (k < points.size() && points[k] == U'!') {
                set.negated = true;
                ++k;
            }
            size_t first = k;
            while (k < points.size() && (points[k] != U']' || k == first)) {
                char32_t low = points[k];
                // A "-" makes a range only when a character other than "]" follows it, so in
                // "[a-]" both "a" and "-" are single members.
                if (k + 2 < points.size() && points[k + 1] == U'-' && points[k + 2] != U']') {
                    char32_t high = points[k + 2];
                    if (high < low)
                        return syntax_error(k, "character range out of order");
                    set.ranges.emplace_back(low, high);
                    k += 3;
                } else {
                    set.ranges.emplace_back(low, low);
                    k += 1;
                }
            }
            // A set with no closing "]" fails, and the error names the position of the "[" that
            // opened it.
            if (k >= points.size())
                return syntax_error(i, "unterminated character set");
            pattern.m_tokens.push_back(std::move(set));
            i = k;
        } else {
            pattern.m_tokens.push_back({Token::Kind::Literal, c});
        }
    }
    return pattern;
}

bool Pattern::matches_one(const Token& token, char32_t c)
{
    switch (token.kind) {
    case Token::Kind::Literal:
        return token.literal == c;
    case Token::Kind::AnyOne:
        return true;
    case Token::Kind::Set: {
        bool in_set = std::any_of(token.ranges.begin(), token.ranges.end(),
            [c](const auto& range) { return c >= range.first && c <= range.second; });
        return in_set != token.negated;
    }
    case Token::Kind::AnyRun:
        // AnyRun never consumes a character here, because matches handles it by keeping its
        // position reached.
        break;
    }
    return false;
}

bool Pattern::matches(std::string_view text, LeadingDot leading_dot) const
{
    // Every way the pattern can have matched the text read so far, kept as the
    // set of token positions reached: one pass over the text, no backtracking.
    const size_t end = m_tokens.size();
    std::vector<char> reached(end + 1, 0);
    std::vector<char> next(end + 1, 0);
    // Marks the position after each reached star as reached too, which lets "*" match an empty
    // run.
    auto pass_stars = [this, end](std::vector<char>& positions) {
        for (size_t p = 0; p < end; ++p) {
            if (positions[p] && m_tokens[p].kind == Token::Kind::AnyRun)
                positions[p + 1] = 1;
        }
    };
    reached[0] = 1;
    pass_stars(reached);

    bool component_start = true;
    for (char32_t c : code_points(text)) {
        // A "." at the start of the text or after "/" is hidden when LeadingDot::Literal is set,
        // and then only a literal token may consume it, so stars, "?" and sets all step aside.
        bool hidden_dot = leading_dot == LeadingDot::Literal && component_start && c == U'.';
        std::fill(next.begin(), next.end(), 0);
        bool alive = false;
        for (size_t p = 0; p < end; ++p) {
            if (!reached[p])
                continue;
            const Token& token = m_tokens[p];
            bool wildcard = token.kind != Token::Kind::Literal;
            if (hidden_dot && wildcard)
                continue;
            if (token.kind == Token::Kind::AnyRun) {
                next[p] = 1;
                alive = true;
            } else if (matches_one(token, c)) {
                next[p + 1] = 1;
                alive = true;
            }
        }
        // Once no position is alive, no later character can revive one, so the match fails at
        // once.
        if (!alive)
            return false;
        pass_stars(next);
        reached.swap(next);
        component_start = c == U'/';
    }
    // The text matches only if the position after the last token was reached, and pass_stars has
    // already carried reach past any trailing star.
    return reached[end];
}

} // namespace vinca
