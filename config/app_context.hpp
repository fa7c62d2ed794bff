#pragma once

#include "vinca/asset_table.hpp"
#include "vinca/context.hpp"
#include "vinca/result.hpp"

namespace lumora::config {

// The embedded front end: one placeholder page, "/index.html".
vinca::AssetTable embedded_assets();

// The 32 x 32 RGBA icon of every window.
vinca::Image default_window_icon();

// Builds the read-only application context from the build-time settings.
vinca::Result<vinca::Context> build_context(vinca::AssetTable assets);

} // namespace lumora::config
