#pragma once

#include <nlohmann/json.hpp>

#include "vinca/pattern.hpp"
#include "vinca/result.hpp"

namespace vinca::opener {

// The opener's section of the configuration.
struct OpenerSettings {
    // Whether wildcards of "open_path"'s scope may match the dot that begins
    // a file name: "requireLiteralLeadingDot", true unless set to false, so
    // that hidden files stay out of reach of patterns that do not name them.
    LeadingDot leading_dot = LeadingDot::Literal;

    // Reads the section: null (no section) or an object whose only possible
    // key is "requireLiteralLeadingDot", a boolean. Anything else is an error
    // that names the fault, and it fails the start.
    static Result<OpenerSettings> read(const nlohmann::json& section);
};

} // namespace vinca::opener
