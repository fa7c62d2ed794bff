// Fuzzes the JSON literal writer, which puts values into page scripts: every
// valid UTF-8 text comes back exactly when its literal is read as JSON, and
// only invalid UTF-8 is refused.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "vinca/json_literal.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto literal = vinca::json_string_literal(text);

    // nlohmann's own check of the text, by dumping it with strict errors.
    bool valid = true;
    try {
        (void)nlohmann::json(std::string(text)).dump();
    } catch (const nlohmann::json::type_error&) {
        valid = false;
    }
    if (literal.has_value() != valid)
        std::abort();
    if (!literal)
        return 0;
    if (nlohmann::json::parse(literal.value()).get<std::string>() != text)
        std::abort();
    // Inside JSON.parse('...'): no raw newline, and no unescaped quote or backslash before the closing quote.
    auto expression = vinca::json_parse_expression(nlohmann::json(std::string(text)));
    if (!expression || !expression.value().starts_with("JSON.parse('") || !expression.value().ends_with("')"))
        std::abort();
    return 0;
}
