/*
 * Builds the application context from the embedded assets and checks that it carries the expected
 * build-time configuration: identity, URLs, security flags, bundle data, package info, the default
 * window icon and the asset count.
 */
#include <gtest/gtest.h>

#include "config/app_context.hpp"
#include "lumora/build_settings.hpp"

namespace {

TEST(AppContext, HoldsTheBuildTimeConfiguration)
{
    auto built = lumora::config::build_context(lumora::config::embedded_assets());
    ASSERT_TRUE(built) << built.error().message;
    const vinca::Context& context = built.value();

    EXPECT_EQ(context.config.identity.product_name, "Lumora");
    EXPECT_EQ(context.config.identity.version, "1.0.0");
    EXPECT_EQ(context.config.identity.identifier, lumora::build_settings::identifier);
    // Three dots means the identifier has exactly four dot-separated segments.
    EXPECT_EQ(std::count(context.config.identity.identifier.begin(), context.config.identity.identifier.end(), '.'), 3);
    // The parsed dev URL prints with a trailing slash that site_url itself lacks.
    EXPECT_EQ(context.config.build.dev_url.to_string(), std::string(lumora::build_settings::site_url) + "/");
    EXPECT_EQ(context.config.build.frontend_dist, "../dist-shell");
    EXPECT_TRUE(context.config.app.with_global_bridge);
    EXPECT_FALSE(context.config.security.content_security_policy);
    EXPECT_FALSE(context.config.security.freeze_prototype);
    EXPECT_FALSE(context.config.security.asset_protocol_enabled);
    EXPECT_FALSE(context.config.security.isolation);
    EXPECT_EQ(context.config.bundle.icons.size(), 5u);
    EXPECT_FALSE(context.config.bundle.copyright) << "the About panel gets name and version only";
    EXPECT_FALSE(context.config.bundle.publisher);
    EXPECT_TRUE(context.config.plugin_settings.is_object());
    EXPECT_TRUE(context.config.plugin_settings.empty());

    EXPECT_EQ(context.package_info.name, "Lumora");
    EXPECT_EQ(context.package_info.version, (vinca::SemVer{1, 0, 0, "", ""}));
    EXPECT_EQ(context.package_info.package_name, "lumora-desktop-shell");
    EXPECT_FALSE(context.package_info.authors.empty());
    EXPECT_FALSE(context.package_info.description.empty());

    // The default icon is 32 by 32 pixels.
    EXPECT_EQ(context.default_window_icon.width, 32u);
    EXPECT_EQ(context.default_window_icon.height, 32u);
    // 4096 bytes is 32 × 32 pixels at 4 bytes (RGBA) each.
    EXPECT_EQ(context.default_window_icon.rgba.size(), 4096u);
    EXPECT_EQ(context.assets.size(), 1u);
}

} // namespace
