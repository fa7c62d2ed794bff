#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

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
        // The JSON reader would truncate 1.5 and wrap -1 into a huge count;
        // an integer argument takes whole numbers in its range only.
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            if (value.is_number() && !integer_fits<T>(value))
                return failure(key, "number " + value.dump() + " is not a whole number in the range of the argument");
        }
        try {
            return value.get<T>();
        } catch (const nlohmann::json::exception& error) {
            return failure(key, error.what());
        }
    }

    template <typename T> static bool integer_fits(const nlohmann::json& value)
    {
        constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        if (value.is_number_unsigned())
            return value.get<std::uint64_t>() <= largest;
        if (!value.is_number_integer())
            return false;
        std::int64_t number = value.get<std::int64_t>();
        if (number >= 0)
            return static_cast<std::uint64_t>(number) <= largest;
        if constexpr (std::is_signed_v<T>)
            return number >= std::numeric_limits<T>::min();
        return false;
    }

    std::string m_command;
    const InvokeBody& m_body;
};

} // namespace vinca
