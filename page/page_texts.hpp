#pragma once

#include <string>
#include <string_view>

namespace lumora::page {

// The lock stylesheet and the lock script, embedded at build time.
std::string_view lock_css();
std::string_view lock_js();

// The one-statement script that hands the stylesheet to the lock script:
// `window.__LMA_CSS = "<css as a JSON string literal>";`. Text the JSON
// writer refuses is delivered as the empty string, so the page simply gets no
// style element.
std::string style_delivery_script(std::string_view css);

} // namespace lumora::page
