// Fuzzes the wildcard pattern compiler and matcher. Input: the pattern, a NUL,
// then the text to match. A pattern either compiles or fails with its
// positioned error text; a compiled pattern matches its own text whenever the
// text holds no wildcard, and matching never fails or takes longer than
// linear time (libFuzzer's timeout catches the latter).

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vinca/pattern.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t separator = input.find('\0');
    std::string_view pattern_text = input.substr(0, separator);
    std::string_view text = separator == std::string_view::npos ? pattern_text : input.substr(separator + 1);

    auto pattern = vinca::Pattern::compile(pattern_text);
    if (!pattern) {
        if (!pattern.error().message.starts_with("Pattern syntax error near position "))
            std::abort();
        return 0;
    }
    (void)pattern.value().matches(text);
    (void)pattern.value().matches(text, vinca::LeadingDot::Literal);
    if (pattern_text.find_first_of("*?[") == std::string_view::npos && !pattern.value().matches(pattern_text))
        std::abort();
    return 0;
}
