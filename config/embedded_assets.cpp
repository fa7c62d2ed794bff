/*
 * Serves the build-generated bytes of the front end's start page as the table's single asset,
 * "/index.html"; the static array outlives every table.
 */
#include <cstdint>
#include <span>

#include "config/app_context.hpp"

namespace lumora::config {

std::span<const std::uint8_t> index_html_brotli(); // generated from dist-shell/index.html

vinca::AssetTable embedded_assets()
{
    static const vinca::EmbeddedAsset assets[] = {{"/index.html", index_html_brotli()}};
    return vinca::AssetTable(assets);
}

} // namespace lumora::config
