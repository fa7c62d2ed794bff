/*
 * Turns text and JSON values into script source: string literals come from nlohmann's dump, and
 * JSON.parse calls get a single-quoted argument escaped so that it reads back the exact JSON text.
 */
#include "vinca/json_literal.hpp"

namespace vinca {

Result<std::string> json_string_literal(std::string_view text)
{
    try {
        return nlohmann::json(std::string(text)).dump();
    } catch (const nlohmann::json::exception& error) {
        return Error{error.what()};
    }
}

std::string json_parse_call(std::string_view json_text)
{
    std::string call = "JSON.parse('";
    // The fixed text adds 14 characters, and each escape adds one more, so this reserve is a floor
    // rather than the final size.
    call.reserve(json_text.size() + 16);
    for (char c : json_text) {
        if (c == '\\' || c == '\'')
            call += '\\';
        call += c;
    }
    call += "')";
    return call;
}

Result<std::string> json_parse_expression(const nlohmann::json& value)
{
    try {
        return json_parse_call(value.dump());
    } catch (const nlohmann::json::exception& error) {
        return Error{error.what()};
    }
}

} // namespace vinca
