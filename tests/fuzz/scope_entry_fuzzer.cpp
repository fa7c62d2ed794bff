// Fuzzes the opener's reading of scope entries: any JSON value, read as a URL
// or path entry with every path variable defined, then asked about an
// address. Reading either succeeds or fails with a message; nothing throws.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "opener/scope_entry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json value = nlohmann::json::parse(data, data + size, nullptr, false);
    if (value.is_discarded())
        return 0;
    auto directories = [](vinca::BaseDirectory) -> std::optional<std::string> { return "/home/fuzz"; };
    auto entry = vinca::opener::read_scope_entry(value, directories);
    if (!entry) {
        if (entry.error().message.empty())
            std::abort();
        return 0;
    }
    (void)entry.value().matches_url("https://127.0.0.2:9/a?b#c", std::nullopt);
    (void)entry.value().matches_url("mailto:ada@example.org", std::optional<std::string_view>("firefox"));
    return 0;
}
