#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "vinca/result.hpp"

namespace vinca::opener {

// Which application a scope entry admits a call for, read from the entry's
// "app" value: absent or null admits calls that name no application, true any
// call, false none, and a string calls that name exactly that application.
class AppRule {
public:
    // value: the entry's "app" member, or null when the entry has none.
    static Result<AppRule> read(const nlohmann::json* value);

    bool accepts(std::optional<std::string_view> app) const;

private:
    enum class Kind { Default, Any, None, Named };

    AppRule(Kind kind, std::string name = {})
        : m_kind(kind)
        , m_name(std::move(name))
    {
    }

    Kind m_kind;
    std::string m_name;
};

} // namespace vinca::opener
