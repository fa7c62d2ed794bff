/*
 * Turns a page's "__CHANNEL__:<id>" argument into a native Channel bound to the webview's current
 * document. Each send is forwarded to the shared ChannelHub, which numbers and delivers the
 * messages and drops those whose document is gone.
 */
#include "vinca/channel.hpp"

#include <charconv>

#include "vinca/app_handle.hpp"

namespace vinca {
namespace {

constexpr std::string_view channel_prefix = "__CHANNEL__:";

// Accepts only a string made of the prefix followed entirely by decimal digits that fit in 32
// bits. "__CHANNEL__:12" gives 12. "__CHANNEL__:", "__CHANNEL__:12a", "__CHANNEL__:-1" and
// "__CHANNEL__:4294967296" give nothing.
std::optional<std::uint32_t> channel_id(const nlohmann::json& value)
{
    if (!value.is_string())
        return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    if (!text.starts_with(channel_prefix))
        return std::nullopt;
    std::string_view digits = std::string_view(text).substr(channel_prefix.size());
    std::uint32_t id = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return id;
}

} // namespace

Channel::Channel(std::shared_ptr<ChannelHub> hub, std::string webview_label, std::uint64_t document, std::uint32_t id)
    : m_hub(std::move(hub))
    , m_webview_label(std::move(webview_label))
    , m_document(document)
    , m_id(id)
{
}

Result<Channel> Channel::from_argument(AppHandle& app, std::string_view webview_label, const nlohmann::json& value)
{
    auto id = channel_id(value);
    if (!id)
        return Error{"expected a channel (\"__CHANNEL__:<id>\"), got "
            + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
    std::shared_ptr<ChannelHub> hub = app.channel_hub();
    // The document count is read once, here. After a reload the hub's count moves on, so every
    // later send from this Channel is dropped.
    std::uint64_t document = hub->document(webview_label);
    return Channel(std::move(hub), std::string(webview_label), document, *id);
}

void Channel::send(const nlohmann::json& message) const
{
    send_payload(message);
}

void Channel::send_bytes(Bytes bytes) const
{
    send_payload(std::move(bytes));
}

void Channel::send_payload(ChannelPayload payload) const
{
    m_hub->send(m_webview_label, m_document, m_id, std::move(payload));
}

} // namespace vinca
