/*
 * Implements the single fetch command. It reads the data id from a request header and takes the
 * waiting payload from the hub under the caller's own webview label. It then resolves with raw
 * bytes or JSON to match the payload's kind, and rejects the call when the header or the payload
 * is missing.
 */
#include "vinca/channel_fetch_plugin.hpp"

#include <charconv>

#include "vinca/app_handle.hpp"

namespace vinca {
namespace {

std::optional<std::uint32_t> data_id(const InvokeRequest& request)
{
    auto header = request.header("Vinca-Channel-Id");
    if (!header)
        return std::nullopt;
    std::uint32_t id = 0;
    // The whole header must be digits that fit 32 bits: "12" passes, while "12 ", "" or "-3" fail.
    auto [end, error] = std::from_chars(header->data(), header->data() + header->size(), id);
    if (error != std::errc() || end != header->data() + header->size())
        return std::nullopt;
    return id;
}

void fetch(AppHandle& app, Invoke invoke)
{
    auto id = data_id(invoke.request);
    if (!id) {
        invoke.resolver.reject("missing or invalid Vinca-Channel-Id header");
        return;
    }
    // The payload is looked up under the caller's webview, and take removes it, so a second fetch
    // of the same id is rejected.
    auto payload = app.channel_hub()->take(invoke.caller.webview_label, *id);
    if (!payload) {
        invoke.resolver.reject("no channel data with id " + std::to_string(*id));
        return;
    }
    if (auto* bytes = std::get_if<Bytes>(&*payload))
        invoke.resolver.resolve_bytes(std::move(*bytes));
    else
        invoke.resolver.resolve(std::get<nlohmann::json>(std::move(*payload)));
}

} // namespace

ChannelFetchPlugin::ChannelFetchPlugin()
    : m_commands{{"fetch", fetch}}
{
}

} // namespace vinca
