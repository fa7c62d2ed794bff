/*
 * Compiles glob patterns made of "*", "?", "[set]" and "[!set]" into tokens over code points, and
 * matches text against them. compile decodes the pattern with code_points, turns each code point
 * into a Literal, AnyOne, AnyRun or Set token, and records whether every token is a literal.
 * matches then either compares bytes directly or decodes the text the same way and walks the
 * tokens with a single backtrack point at the last star. Because pattern and text pass through the
 * same decoder, an invalid byte in both becomes the same value and matches itself.
 */
#include "vinca/pattern.hpp"

#include <algorithm>

namespace vinca {
namespace {

// Code points of UTF-8 text. A byte that does not begin a valid sequence
// becomes a value above the Unicode range: it matches the same byte, "?",
// "*" or a negated set, and no character.
std::u32string code_points(std::string_view text)
{
    std::u32string points;
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        // Sequence length from the lead byte: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives
        // 3, 11110xxx gives 4, and a continuation byte or 0xf8 and above gives 0.
        size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xe ? 3 : (byte >> 3) == 0x1e ? 4 : 0;
        char32_t point = length == 1 ? byte : length == 2 ? byte & 0x1f : length == 3 ? byte & 0x0f : byte & 0x07;
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xc0) == 0x80;
            point = point << 6 | (next & 0x3f);
        }
        // Rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so both bytes fall to
        // the invalid branch one at a time.
        constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && point >= smallest[length] && point <= 0x10ffff && (point < 0xd800 || point > 0xdfff);
        if (valid) {
            points.push_back(point);
            i += length;
        } else {
            // A stray 0x80 becomes 0x110080 and only that byte is consumed, so decoding picks up
            // again at the next byte.
            points.push_back(0x110000 + byte);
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
            size_t start = i;
            Token set{Token::Kind::Set};
            size_t k = i + 1;
            if (k < points.size() && points[k] == U'!') {
                set.negated = true;
                ++k;
            }
            size_t first = k;
            // A "]" directly after "[" or "[!" is a member, not the end: "[]a]" holds "]" and "a".
            while (k < points.size() && (points[k] != U']' || k == first)) {
                char32_t low = points[k];
                // A "-" just before the closing "]" is literal: "[a-]" holds "a" and "-".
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
            // The position reported is a code-point index, not a byte offset.
            if (k >= points.size())
                return syntax_error(start, "unterminated character set");
            pattern.m_tokens.push_back(std::move(set));
            // Leaves i on the "]" so that the loop's ++i steps past it.
            i = k;
        } else {
            pattern.m_tokens.push_back({Token::Kind::Literal, c});
        }
    }
    // An empty pattern also counts as literal and so matches only empty text.
    pattern.m_literal = std::all_of(pattern.m_tokens.begin(), pattern.m_tokens.end(),
        [](const Token& token) { return token.kind == Token::Kind::Literal; });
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
        bool in_set = false;
        for (const auto& [low, high] : token.ranges)
            in_set = in_set || (c >= low && c <= high);
        // Negation flips membership, so "[!a-z]" also matches the values made from invalid bytes.
        return in_set != token.negated;
    }
    case Token::Kind::AnyRun:
        break;
    }
    return false;
}

bool Pattern::matches(std::string_view text) const
{
    if (m_literal)
        return text == m_text;
    std::u32string points = code_points(text);
    // Greedy matching that returns to the last star on a mismatch: linear in
    // practice, never exponential.
    size_t t = 0, p = 0;
    size_t star = std::string::npos, star_text = 0;
    // Trace of "a*c" against "abc": "a" matches, the star records p=1 and t=1, "b" fails against
    // "c", so the star takes "b" and "c" then matches.
    while (t < points.size()) {
        if (p < m_tokens.size() && m_tokens[p].kind == Token::Kind::AnyRun) {
            star = p++;
            star_text = t;
        } else if (p < m_tokens.size() && matches_one(m_tokens[p], points[t])) {
            ++p;
            ++t;
        } else if (star != std::string::npos) {
            // Lets the last star swallow one more code point and retries the tokens after it.
            p = star + 1;
            t = ++star_text;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the text.
    while (p < m_tokens.size() && m_tokens[p].kind == Token::Kind::AnyRun)
        ++p;
    return p == m_tokens.size();
}

} // namespace vinca
