#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vinca/result.hpp"

namespace vinca {

// One file of the embedded front end, as compiled into the executable.
struct EmbeddedAsset {
    std::string_view path; // begins with "/"
    std::span<const std::uint8_t> brotli_bytes; // the file, Brotli-compressed
};

struct Asset {
    std::string path; // the entry that answered, which may be the fallback
    std::string mime_type;
    std::string bytes;
};

// The compiled-in front end, served on the local scheme. A request for a path
// without an entry is answered with "/index.html", so the single page can own
// its routes.
class AssetTable {
public:
    AssetTable() = default;
    explicit AssetTable(std::span<const EmbeddedAsset> assets);

    size_t size() const { return m_assets.size(); }

    // Looks up a request path ("/a/b.js", a query is ignored) and decompresses
    // the entry; falls back to "/index.html". Fails only when neither exists or
    // an entry cannot be decompressed.
    Result<Asset> resolve(std::string_view request_path) const;

private:
    std::map<std::string, std::span<const std::uint8_t>, std::less<>> m_assets;
};

// The MIME type for a path, chosen by its extension.
std::string mime_type_for_path(std::string_view path);

} // namespace vinca
