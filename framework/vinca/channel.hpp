#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "vinca/channel_hub.hpp"
#include "vinca/result.hpp"

namespace vinca {

class AppHandle;

// A page's Channel, from the "__CHANNEL__:<id>" text the page sends for it.
// Messages reach the page's callback in the order they were sent, from
// whatever thread; every Channel made from the same page channel shares one
// sequence. Once the page that made it has been replaced, sending delivers
// nothing.
class Channel {
public:
    // Main thread (it notes the webview's current document).
    static Result<Channel> from_argument(AppHandle& app, std::string_view webview_label, const nlohmann::json& value);

    void send(const nlohmann::json& message) const;
    void send_bytes(Bytes bytes) const;

    std::uint32_t id() const { return m_id; }
    const std::string& webview_label() const { return m_webview_label; }

private:
    Channel(std::shared_ptr<ChannelHub> hub, std::string webview_label, std::uint64_t document, std::uint32_t id);
    void send_payload(ChannelPayload payload) const;

    std::shared_ptr<ChannelHub> m_hub;
    std::string m_webview_label;
    std::uint64_t m_document;
    std::uint32_t m_id;
};

} // namespace vinca
