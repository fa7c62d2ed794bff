/*
 * Parses the build's site address and creates window "main" there with the given scripts: 1280 by
 * 820, centred, resizable, at least 960 by 600.
 */
#include "src/site_window.hpp"

#include "lumora/build_settings.hpp"
#include "vinca/url.hpp"

namespace lumora {

vinca::Result<void> open_site_window(vinca::AppHandle& app, std::vector<vinca::InitScript> init_scripts)
{
    auto site = vinca::Url::parse(build_settings::site_url);
    // An unparsable address returns an error starting with bad_site_address, followed by the
    // parser's message.
    if (!site)
        return vinca::Error{std::string(bad_site_address) + ": " + site.error().message};

    VINCA_TRY(auto window,
        app.create_window({
            .label = "main",
            .url = vinca::WebviewUrl::external(site.value().to_string()),
            .title = "Lumora",
            .inner_size = {1280, 820},
            .min_inner_size = vinca::LogicalSize{960, 600},
            .resizable = true,
            .center = true,
            .init_scripts = std::move(init_scripts),
        }));
    return {};
}

} // namespace lumora
