/*
 * Assembles the context the framework runs with from the build-time settings: identity,
 * development address, bundle icons, package information, resolved permissions, window icon,
 * embedded assets and the global bridge scripts. Each parsing step returns an error prefixed with
 * what failed, so a caller gets either a complete context or none.
 */
#include "config/app_context.hpp"

#include "builtin/page_api.hpp"
#include "config/resolved_permissions.hpp"
#include "opener/opener_js.hpp"
#include "lumora/build_settings.hpp"

namespace lumora::config {

vinca::Result<vinca::Context> build_context(vinca::AssetTable assets)
{
    vinca::Context context;
    vinca::Config& config = context.config;

    config.identity = {"Lumora", "1.0.0", std::string(build_settings::identifier)};
    // The appended slash ends the address in a directory path before it is parsed.
    auto dev_url = vinca::Url::parse(std::string(build_settings::site_url) + "/");
    if (!dev_url)
        return vinca::Error{"invalid development address: " + dev_url.error().message};
    config.build = {std::move(dev_url).value(), "../dist-shell"};
    config.app.with_global_bridge = true;
    config.bundle.icons
        = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"};

    // The version is parsed from the identity just set, so the identity and the package
    // information always carry the same version string.
    auto version = vinca::SemVer::parse(config.identity.version);
    if (!version)
        return vinca::Error{"invalid package version: " + version.error().message};
    context.package_info = {
        config.identity.product_name,
        std::move(version).value(),
        "Lumora Technology Co., Ltd.",
        "A lightweight native desktop shell for Windows and macOS that loads the Lumora web application.",
        "lumora-desktop-shell",
    };

    // Permission tables that fail to resolve stop the build here, before assets or scripts are
    // attached.
    auto permissions = permission_set(resolved_permission_tables());
    if (!permissions)
        return vinca::Error{"invalid permission set: " + permissions.error().message};
    context.permissions = std::move(permissions).value();

    context.default_window_icon = default_window_icon();
    context.assets = std::move(assets);
    auto page_api = vinca::builtin::page_api_script();
    if (!page_api)
        return vinca::Error{"page API: " + page_api.error().message};
    // The page API is listed before the opener's script, which builds its namespace over the page
    // API.
    context.global_bridge_scripts = {std::move(page_api).value(), std::string(vinca::opener::js::page_api())};
    return context;
}

} // namespace lumora::config
