#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "vinca/invoke.hpp"
#include "vinca/result.hpp"

namespace vinca {

// Reads a command's named arguments from a call's body. Failures carry the
// text the page receives: "invalid args `key` for command `name`: reason".
class CommandArgs {
public:
    // command: the bare command name, e.g. "open_url".
    CommandArgs(std::string_view command, const InvokeBody& body)
        : m_command(command)
        , m_body(body)
    {
    }

    template <typename T> Result<T> required(std::string_view key) const
    {
        VINCA_TRY(auto value, lookup(key));
        if (!value)
            return failure(key, "command " + m_command + " missing required key " + std::string(key));
        return convert<T>(key, *value);
    }

    // Absent and null both mean "not given".
    template <typename T> Result<std::optional<T>> optional(std::string_view key) const
    {
        VINCA_TRY(auto value, lookup(key));
        if (!value || value->is_null())
            return std::optional<T>();
        VINCA_TRY(auto converted, convert<T>(key, *value));
        return std::optional<T>(std::move(converted));
    }

    // An argument error in the page's text, for checks beyond the JSON type.
    Error failure(std::string_view key, const std::string& reason) const;

private:
    // The value under the key, null when the body has none; an error for a
    // raw-bytes body, which has no keys.
    Result<const nlohmann::json*> lookup(std::string_view key) const;

    template <typename T> Result<T> convert(std::string_view key, const nlohmann::json& value) const
    {
        try {
            return value.get<T>();
        } catch (const nlohmann::json::exception& error) {
            return failure(key, error.what());
        }
    }

    std::string m_command;
    const InvokeBody& m_body;
};

} // namespace vinca
