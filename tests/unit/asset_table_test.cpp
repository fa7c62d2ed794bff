/*
 * Checks that embedded assets resolve and are served over the local scheme. Any path the table
 * does not know falls back to the single built-in page; entries are decompressed when resolved,
 * and undecodable or absent entries yield errors. serve_local_scheme wraps a resolved asset in a
 * response, adding a Content-Security-Policy header only when one is configured, and answers 400
 * for an unparsable address.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "config/app_context.hpp"
#include "vinca/local_scheme.hpp"

namespace {

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AssetTable, ServesThePlaceholderPageForEveryUnknownPath)
{
    const std::string page = read_file(LUMORA_SOURCE_DIR "/dist-shell/index.html");
    // The expected size ties the embedded copy to this file on disk.
    ASSERT_EQ(page.size(), 384u);
    vinca::AssetTable assets = lumora::config::embedded_assets();
    ASSERT_EQ(assets.size(), 1u);

    // Root, empty, nested, query and fragment paths all resolve to /index.html.
    for (const char* path : {"/index.html", "/", "", "/missing.js", "/a/b/c", "/index.html?x=1", "/#frag"}) {
        auto asset = assets.resolve(path);
        ASSERT_TRUE(asset) << path << ": " << asset.error().message;
        EXPECT_EQ(asset.value().path, "/index.html") << path;
        EXPECT_EQ(asset.value().mime_type, "text/html") << path;
        EXPECT_EQ(asset.value().bytes, page) << path;
    }
}

TEST(AssetTable, ReportsCorruptAndMissingEntries)
{
    const std::uint8_t garbage[] = {0xff, 0x00, 0x13, 0x37};
    const vinca::EmbeddedAsset corrupt[] = {{"/index.html", garbage}};
    auto broken = vinca::AssetTable(corrupt).resolve("/index.html");
    ASSERT_FALSE(broken);
    // The error names Brotli, so entries are Brotli-decoded on resolve.
    EXPECT_NE(broken.error().message.find("Brotli"), std::string::npos);

    auto missing = vinca::AssetTable().resolve("/index.html");
    ASSERT_FALSE(missing);
    // With an empty table, the error names the requested path.
    EXPECT_NE(missing.error().message.find("/index.html"), std::string::npos);
}

TEST(LocalScheme, AnswersWithTheAssetAndNoPolicyHeader)
{
    vinca::AssetTable assets = lumora::config::embedded_assets();
    vinca::SchemeResponse response
        = vinca::serve_local_scheme(assets, {}, {"GET", "vinca://localhost/deep/route", {}, "", "main"});
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.mime_type, "text/html");
    EXPECT_EQ(response.body, read_file(LUMORA_SOURCE_DIR "/dist-shell/index.html"));
    EXPECT_TRUE(response.headers.empty());

    // An address that cannot be parsed gets status 400, not the fallback page.
    EXPECT_EQ(vinca::serve_local_scheme(assets, {}, {"GET", "vinca://[bad", {}, "", "main"}).status, 400);
}

TEST(LocalScheme, SendsAConfiguredPolicyAsAHeader)
{
    vinca::SecuritySettings security{.content_security_policy = "connect-src 'self'"};
    vinca::SchemeResponse response = vinca::serve_local_scheme(
        lumora::config::embedded_assets(), security, {"GET", "vinca://localhost/", {}, "", "main"});
    ASSERT_EQ(response.headers.size(), 1u);
    EXPECT_EQ(
        response.headers[0], (std::pair<std::string, std::string>{"Content-Security-Policy", "connect-src 'self'"}));
}

TEST(AssetTable, ChoosesMimeTypesByExtension)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/a.html", "text/html"},
        {"/a.js", "text/javascript"},
        {"/a.css", "text/css"},
        {"/a.svg", "image/svg+xml"},
        {"/a.json", "application/json"},
        {"/a", "application/octet-stream"},
        {"/a.unknown", "application/octet-stream"},
    };
    // A path with no extension, or an unknown one, gets application/octet-stream.
    for (auto [path, type] : cases)
        EXPECT_EQ(vinca::mime_type_for_path(path), type) << path;
}

} // namespace
