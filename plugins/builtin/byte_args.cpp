/*
 * Reads a JSON list of byte values into a vector. A value that is not a list is refused, and so is
 * any element that is not a whole number from 0 to 255. read_byte_list fetches the required
 * argument first, then ties any reason byte_list gives to the argument's name.
 */
#include "builtin/byte_args.hpp"

#include <string>

namespace vinca::builtin {

Result<std::vector<std::uint8_t>> byte_list(const nlohmann::json& value)
{
    if (!value.is_array())
        return Error{"expected a list of byte values, got " + std::string(value.type_name())};
    std::vector<std::uint8_t> bytes;
    bytes.reserve(value.size());
    for (const nlohmann::json& element : value) {
        // Whole numbers parsed from a page are unsigned, those made in C++ may be signed.
        if (!element.is_number_integer() || element.get<std::int64_t>() < 0 || element.get<std::int64_t>() > 255)
            return Error{"expected byte values from 0 to 255, got " + element.dump()};
        // The range check has already passed, so reading the value as unsigned and narrowing it
        // keeps it exact: 255 stays 255.
        bytes.push_back(std::uint8_t(element.get<std::uint64_t>()));
    }
    return bytes;
}

Result<std::vector<std::uint8_t>> read_byte_list(const CommandArgs& args, std::string_view key)
{
    VINCA_TRY(auto value, args.required<nlohmann::json>(key));
    auto bytes = byte_list(value);
    if (!bytes)
        return args.failure(key, bytes.error().message);
    return bytes;
}

} // namespace vinca::builtin
