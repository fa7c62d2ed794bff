#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "vinca/invoke.hpp"

namespace vinca {

class AppHandle;

// One message of a channel: JSON, or raw bytes the page receives as an
// ArrayBuffer.
using ChannelPayload = InvokeBody;

// The native side of every page channel: hands messages to the webview that
// owns the channel, on the main thread, as long as the document that made the
// channel is still the one shown. Large messages wait here until the page
// fetches them. The application owns it and detaches it before it goes away;
// channels may outlive that and then deliver nothing. Safe from any thread.
class ChannelHub : public std::enable_shared_from_this<ChannelHub> {
public:
    // JSON text longer than this goes through the fetch command rather than
    // inside a script.
    static constexpr size_t inline_limit = 8 * 1024;

    explicit ChannelHub(AppHandle& app);

    // The count of the document the webview shows; channels are tied to it.
    std::uint64_t document(std::string_view webview_label) const;

    // Numbers the message in the page channel's sequence, which every native
    // Channel made from the same page channel shares: a page may hand one
    // channel to several commands.
    void send(
        const std::string& webview_label, std::uint64_t document, std::uint32_t channel_id, ChannelPayload payload);

    // Main thread: a new document replaced the webview's old one, or the
    // webview is gone. Messages waiting for the old document are dropped.
    void document_replaced(std::string_view webview_label);
    void webview_destroyed(std::string_view webview_label);

    // Main thread: a message the webview's page was told to fetch, handed
    // over once.
    std::optional<ChannelPayload> take(std::string_view webview_label, std::uint32_t data_id);

    void detach();

private:
    struct Webview {
        std::uint64_t document = 0;
        std::map<std::uint32_t, ChannelPayload> waiting;
        std::map<std::uint32_t, std::uint32_t> next_index; // by page channel
    };

    // Main thread: the script that hands the message to the page, or nothing
    // when the channel's document is gone.
    std::optional<std::string> script_for(const std::string& webview_label, std::uint64_t document,
        std::uint32_t channel_id, std::uint32_t index, ChannelPayload payload);

    mutable std::mutex m_mutex;
    AppHandle* m_app; // null once detached
    std::map<std::string, Webview, std::less<>> m_webviews;
    std::uint32_t m_next_data_id = 1;
};

} // namespace vinca
