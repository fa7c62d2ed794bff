/*
 * Builds the page's bridge script: each namespace's name is turned into a script literal, its body
 * is filled into the per-namespace template, the parts are joined one per line in the table's
 * order, and the whole is filled into the bundle template. Any failed conversion or fill ends the
 * build with that error.
 */
#include "builtin/page_api.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "builtin/builtin_js.hpp"
#include "vinca/json_literal.hpp"
#include "vinca/script_template.hpp"

namespace vinca::builtin {
namespace {

using NamespaceBody = std::string_view (*)();

// Later namespaces build on earlier ones (dpi on core, window on dpi and event).
constexpr std::array<std::pair<std::string_view, NamespaceBody>, 12> namespaces{{
    {"core", js::api_core},
    {"dpi", js::api_dpi},
    {"event", js::api_event},
    {"path", js::api_path},
    {"app", js::api_app},
    {"image", js::api_image},
    {"menu", js::api_menu},
    {"tray", js::api_tray},
    {"window", js::api_window},
    {"webview", js::api_webview},
    {"webviewWindow", js::api_webviewWindow},
    {"mocks", js::api_mocks},
}};

} // namespace

Result<std::string> page_api_script()
{
    std::string built;
    for (const auto& [name, body] : namespaces) {
        // The name goes through the JSON literal conversion so that it enters the script as a
        // quoted expression rather than raw text.
        VINCA_TRY(auto quoted_name, json_parse_expression(std::string(name)));
        VINCA_TRY(auto part, fill_template(js::api_namespace(), {{"name", quoted_name}, {"body", body()}}));
        built += part;
        built += '\n';
    }
    // The namespace parts, each followed by a newline, replace the single "namespaces" slot of the
    // bundle.
    return fill_template(js::api_bundle(), {{"namespaces", built}});
}

} // namespace vinca::builtin
