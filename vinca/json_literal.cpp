/*
 * Quotes text as a JSON string literal through nlohmann::json, turning the library's exception on
 * invalid UTF-8 into an Error.
 */
#include "vinca/json_literal.hpp"

#include <nlohmann/json.hpp>

namespace vinca {

Result<std::string> json_string_literal(std::string_view text)
{
    try {
        return nlohmann::json(std::string(text)).dump();
    } catch (const nlohmann::json::exception& error) {
        return Error{error.what()};
    }
}

} // namespace vinca
