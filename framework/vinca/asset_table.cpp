/*
 * Serves the compiled-in front end. The constructor indexes each embedded file by its path.
 * resolve strips any query or fragment, looks the path up and falls back to the index page. It
 * then Brotli-decompresses the entry and labels it with a MIME type chosen from its extension.
 * Nothing decompressed is kept, so every resolve of the same path decodes it again.
 */
#include "vinca/asset_table.hpp"

#include <brotli/decode.h>

#include <array>

namespace vinca {
namespace {

constexpr std::string_view fallback_path = "/index.html";

Result<std::string> decompress(std::span<const std::uint8_t> compressed)
{
    // Null allocator arguments make Brotli use its default memory functions, so a null instance
    // here means allocation failed.
    BrotliDecoderState* decoder = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (!decoder)
        return Error{"cannot create a Brotli decoder"};

    std::string output;
    std::array<std::uint8_t, 16384> buffer;
    size_t available_in = compressed.size();
    const std::uint8_t* next_in = compressed.data();
    BrotliDecoderResult result;
    // Each pass decodes into the fixed 16 KiB buffer and appends only the bytes written. The loop
    // repeats only while the decoder reports a full output buffer, so a 40 KiB file takes three
    // passes.
    do {
        size_t available_out = buffer.size();
        std::uint8_t* next_out = buffer.data();
        result = BrotliDecoderDecompressStream(decoder, &available_in, &next_in, &available_out, &next_out, nullptr);
        output.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - available_out);
    } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
    BrotliDecoderDestroyInstance(decoder);

    // Input that stops before the stream ends leaves the decoder at NEEDS_MORE_INPUT and reaches
    // this error, just as corrupt data does.
    if (result != BROTLI_DECODER_RESULT_SUCCESS)
        return Error{"corrupt or truncated Brotli data"};
    return output;
}

} // namespace

AssetTable::AssetTable(std::span<const EmbeddedAsset> assets)
{
    // emplace does not overwrite, so of two assets with the same path the first one listed is
    // kept.
    for (const EmbeddedAsset& asset : assets)
        m_assets.emplace(std::string(asset.path), asset.brotli_bytes);
}

Result<Asset> AssetTable::resolve(std::string_view request_path) const
{
    // Without "?" or "#", find_first_of gives npos and substr keeps the whole path;
    // "/app.js?v=2#top" becomes "/app.js".
    std::string_view path = request_path.substr(0, request_path.find_first_of("?#"));

    auto entry = m_assets.find(path);
    if (entry == m_assets.end())
        entry = m_assets.find(fallback_path);
    if (entry == m_assets.end())
        return Error{"no asset for \"" + std::string(path) + "\" and no " + std::string(fallback_path)};

    auto bytes = decompress(entry->second);
    if (!bytes)
        return Error{"asset " + entry->first + ": " + bytes.error().message};
    // The type follows the entry that answered, so an unknown "/users/7" is served as text/html
    // from the fallback.
    return Asset{entry->first, mime_type_for_path(entry->first), std::move(bytes).value()};
}

std::string mime_type_for_path(std::string_view path)
{
    static constexpr std::pair<std::string_view, std::string_view> types[] = {
        {".html", "text/html"},
        {".htm", "text/html"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".json", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".webp", "image/webp"},
        {".ico", "image/x-icon"},
        {".wasm", "application/wasm"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".txt", "text/plain"},
    };
    // The first suffix that matches wins, and matching is case-sensitive, so "/logo.PNG" falls
    // through to application/octet-stream.
    for (auto [extension, type] : types) {
        if (path.ends_with(extension))
            return std::string(type);
    }
    return "application/octet-stream";
}

} // namespace vinca
