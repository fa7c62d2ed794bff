/*
 * Assigns the stylesheet to a page global as a JSON string; if encoding fails, the page gets an
 * empty string literal instead.
 */
#include "page/page_texts.hpp"

#include "vinca/json_literal.hpp"

namespace lumora::page {

std::string style_delivery_script(std::string_view css)
{
    auto literal = vinca::json_string_literal(css);
    return "window.__LMA_CSS = " + (literal ? literal.value() : std::string("\"\"")) + ";";
}

} // namespace lumora::page
