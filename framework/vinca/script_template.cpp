/*
 * Copies the text into a new string, replacing each `__TEMPLATE_name__` with the value paired with
 * that name, and fails on an unterminated or unknown placeholder or on a value no placeholder
 * used.
 */
#include "vinca/script_template.hpp"

#include <algorithm>
#include <set>

namespace vinca {
namespace {

constexpr std::string_view opening = "__TEMPLATE_";
constexpr std::string_view closing = "__";

} // namespace

Result<std::string> fill_template(
    std::string_view text, std::initializer_list<std::pair<std::string_view, std::string_view>> values)
{
    std::string filled;
    std::set<std::string_view> used;
    size_t position = 0;
    while (true) {
        size_t start = text.find(opening, position);
        if (start == std::string_view::npos)
            break;
        size_t name_start = start + opening.size();
        // The name ends at the first "__" after the prefix: "__TEMPLATE_a__b__" yields the name
        // "a" and keeps "b__" as text.
        size_t end = text.find(closing, name_start);
        if (end == std::string_view::npos)
            return Error{"unterminated template placeholder at offset " + std::to_string(start)};
        std::string_view name = text.substr(name_start, end - name_start);
        // A linear search; with duplicate names the first pair wins.
        auto value = std::find_if(values.begin(), values.end(), [&](const auto& entry) { return entry.first == name; });
        if (value == values.end())
            return Error{"no value for template placeholder " + std::string(name)};
        filled.append(text.substr(position, start - position));
        filled.append(value->second);
        used.insert(name);
        position = end + closing.size();
    }
    filled.append(text.substr(position));
    // Checked after the whole text is read, so a name counts as used however many placeholders
    // carry it.
    for (const auto& [name, value] : values) {
        if (!used.contains(name))
            return Error{"template has no placeholder " + std::string(name)};
    }
    return filled;
}

} // namespace vinca
