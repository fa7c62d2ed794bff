/*
 * Finds argument values in a call's JSON body and formats argument errors; required and optional
 * in the header turn a null result from lookup into a missing-key error or an empty value.
 */
#include "vinca/command_args.hpp"

namespace vinca {

Result<const nlohmann::json*> CommandArgs::lookup(std::string_view key) const
{
    const auto* json = std::get_if<nlohmann::json>(&m_body);
    if (!json) {
        return failure(key,
            "command " + m_command + " expected a value for key " + std::string(key)
                + " but the IPC call used a bytes payload");
    }
    // A JSON body that is not an object has no keys, so every key reads as absent, not as an
    // error.
    if (!json->is_object())
        return static_cast<const nlohmann::json*>(nullptr);
    auto found = json->find(key);
    return found == json->end() ? nullptr : &*found;
}

Error CommandArgs::failure(std::string_view key, const std::string& reason) const
{
    return Error{"invalid args `" + std::string(key) + "` for command `" + m_command + "`: " + reason};
}

} // namespace vinca
