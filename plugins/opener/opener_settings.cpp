/*
 * Parses the opener's configuration section into OpenerSettings, starting from the defaults and
 * rejecting anything but the single known boolean key.
 */
#include "opener/opener_settings.hpp"

namespace vinca::opener {

Result<OpenerSettings> OpenerSettings::read(const nlohmann::json& section)
{
    OpenerSettings settings;
    // A missing section keeps leading_dot at Literal.
    if (section.is_null())
        return settings;
    if (!section.is_object())
        return Error{"the opener's settings must be an object, not "
            + section.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
    for (const auto& [key, value] : section.items()) {
        if (key != "requireLiteralLeadingDot")
            return Error{"unknown setting \"" + key
                + "\" in the opener's settings; the only one is "
                  "\"requireLiteralLeadingDot\""};
        if (!value.is_boolean())
            return Error{"\"requireLiteralLeadingDot\" must be true or false, not "
                + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
        // false selects Any, which lets wildcards match names that begin with a dot.
        settings.leading_dot = value.get<bool>() ? LeadingDot::Literal : LeadingDot::Any;
    }
    return settings;
}

} // namespace vinca::opener
