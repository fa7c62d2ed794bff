/*
 * Reads a scope entry's "app" value into one of four kinds and tests the application a call names
 * against that kind.
 */
#include "opener/app_rule.hpp"

namespace vinca::opener {

Result<AppRule> AppRule::read(const nlohmann::json* value)
{
    if (!value || value->is_null())
        return AppRule(Kind::Default);
    if (value->is_boolean())
        return AppRule(value->get<bool>() ? Kind::Any : Kind::None);
    if (value->is_string())
        return AppRule(Kind::Named, value->get<std::string>());
    // The value is dumped with invalid UTF-8 replaced, so a bad string cannot make writing the
    // error text throw.
    return Error{"\"app\" must be absent, null, true, false or an application name, not "
        + value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

bool AppRule::accepts(std::optional<std::string_view> app) const
{
    switch (m_kind) {
    case Kind::Default:
        return !app;
    case Kind::Any:
        return true;
    case Kind::None:
        return false;
    case Kind::Named:
        // Named needs an exact, case-sensitive match; a call that names no application is refused.
        return app && *app == m_name;
    }
    // Reached only for a value outside the four kinds, which is refused.
    return false;
}

} // namespace vinca::opener
