/*
 * Scans JSON text once, tracking only whether it is inside a string and the current bracket depth,
 * and stops at the first opening bracket past the limit.
 */
#include "vinca/json_nesting.hpp"

namespace vinca {

bool json_nesting_within(std::string_view text, size_t max_depth)
{
    size_t depth = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth)
                return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closing bracket at depth zero is ignored rather than refused, because the depth
            // only bounds openings.
            --depth;
        }
    }
    return true;
}

} // namespace vinca
