/*
 * Delivers channel messages from any thread to the page that owns them. send numbers each message
 * per page channel under the mutex and queues a task for the window. On the main thread,
 * script_for checks the document again and builds either a script that holds the JSON text or, for
 * bytes and large JSON, a script telling the page to fetch it, parking the payload until take
 * hands it over. document_replaced advances the webview's document count and clears its state, so
 * older sends and parked payloads vanish. detach cuts the hub off from the application.
 */
#include "vinca/channel_hub.hpp"

#include "vinca/app_handle.hpp"
#include "vinca/command_admission.hpp"
#include "vinca/framework_js.hpp"
#include "vinca/json_literal.hpp"
#include "vinca/platform.hpp"
#include "vinca/script_template.hpp"

namespace vinca {
namespace {

Result<std::string> message_script(std::uint32_t channel_id, std::uint32_t index, std::string_view json_text)
{
    // The channel id and index go in as plain decimal; the message text goes through
    // json_parse_call before it is placed.
    return fill_template(framework_js::channel_message(),
        {{"channel_id", std::to_string(channel_id)}, {"index", std::to_string(index)},
            {"message", json_parse_call(json_text)}});
}

Result<std::string> fetch_script(std::uint32_t channel_id, std::uint32_t index, std::uint32_t data_id)
{
    VINCA_TRY(auto command, json_parse_expression(std::string(channel_fetch_command)));
    VINCA_TRY(auto id_text, json_parse_expression(std::to_string(data_id)));
    return fill_template(framework_js::channel_fetch(),
        {{"fetch_command", command}, {"data_id", id_text}, {"channel_id", std::to_string(channel_id)},
            {"index", std::to_string(index)}});
}

// The message's JSON text when it is small enough to travel inside a
// script; a string that is not valid UTF-8 cannot be written and is dropped.
std::optional<std::string> inline_text(const ChannelPayload& payload)
{
    const auto* json = std::get_if<nlohmann::json>(&payload);
    if (!json)
        return std::nullopt;
    // -1 gives compact text, and replace swaps invalid UTF-8 for replacement characters instead of
    // throwing. A compact dump of 8192 bytes goes inline; one of 8193 goes by fetch.
    std::string text = json->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > ChannelHub::inline_limit)
        return std::nullopt;
    return text;
}

} // namespace

ChannelHub::ChannelHub(AppHandle& app)
    : m_app(&app)
{
}

std::uint64_t ChannelHub::document(std::string_view webview_label) const
{
    std::lock_guard lock(m_mutex);
    auto webview = m_webviews.find(webview_label);
    // A webview that has not been seen reads 0, but send drops every message for a webview missing
    // from the map.
    return webview == m_webviews.end() ? 0 : webview->second.document;
}

void ChannelHub::send(
    const std::string& webview_label, std::uint64_t document, std::uint32_t channel_id, ChannelPayload payload)
{
    std::lock_guard lock(m_mutex);
    auto webview = m_webviews.find(webview_label);
    // Dropped silently: a detached hub, a webview that is not registered, or a document other than
    // the channel's.
    if (!m_app || webview == m_webviews.end() || webview->second.document != document)
        return;
    // Numbered and queued under one lock, so messages reach the main thread
    // in the order of their numbers whatever threads send them.
    std::uint32_t index = webview->second.next_index[channel_id]++;
    // The check and the script run in one task on the main thread, so no new
    // document can come between them.
    m_app->with_native_window(webview_label,
        [hub = shared_from_this(), webview_label, document, channel_id, index, payload = std::move(payload)](
            NativeWindow& window) mutable {
            // The captured shared_from_this keeps the hub alive while the task waits in the queue.
            // It requires the hub to be owned by a shared_ptr.
            if (auto script = hub->script_for(webview_label, document, channel_id, index, std::move(payload)))
                window.evaluate_script(*script);
        });
}

std::optional<std::string> ChannelHub::script_for(const std::string& webview_label, std::uint64_t document,
    std::uint32_t channel_id, std::uint32_t index, ChannelPayload payload)
{
    std::lock_guard lock(m_mutex);
    auto found = m_webviews.find(webview_label);
    if (!m_app || found == m_webviews.end() || found->second.document != document)
        return std::nullopt;
    Webview& webview = found->second;
    if (auto text = inline_text(payload)) {
        auto script = message_script(channel_id, index, *text);
        // If the template fails, the message is dropped and its index stays used.
        return script ? std::optional(std::move(script).value()) : std::nullopt;
    }
    // Data ids count across the whole hub, start at 1 and never restart on a reload.
    std::uint32_t data_id = m_next_data_id++;
    auto script = fetch_script(channel_id, index, data_id);
    if (!script)
        return std::nullopt;
    // The payload is parked only after its script is built, so a failed script leaves nothing
    // waiting.
    webview.waiting.emplace(data_id, std::move(payload));
    return std::move(script).value();
}

void ChannelHub::document_replaced(std::string_view webview_label)
{
    std::lock_guard lock(m_mutex);
    auto webview = m_webviews.find(webview_label);
    if (webview == m_webviews.end())
        webview = m_webviews.emplace(std::string(webview_label), Webview{}).first;
    // Replaces the whole record: the count goes up by one, and the parked payloads and per-channel
    // indexes are cleared, so the new page's channels number from 0. On a first call the document
    // becomes 1.
    webview->second = Webview{webview->second.document + 1, {}, {}};
}

void ChannelHub::webview_destroyed(std::string_view webview_label)
{
    std::lock_guard lock(m_mutex);
    if (auto webview = m_webviews.find(webview_label); webview != m_webviews.end())
        m_webviews.erase(webview);
}

std::optional<ChannelPayload> ChannelHub::take(std::string_view webview_label, std::uint32_t data_id)
{
    std::lock_guard lock(m_mutex);
    auto webview = m_webviews.find(webview_label);
    if (webview == m_webviews.end())
        return std::nullopt;
    auto waiting = webview->second.waiting.find(data_id);
    if (waiting == webview->second.waiting.end())
        return std::nullopt;
    // Moved out and erased under the lock, so each payload is handed over at most once.
    ChannelPayload payload = std::move(waiting->second);
    webview->second.waiting.erase(waiting);
    return payload;
}

void ChannelHub::detach()
{
    std::lock_guard lock(m_mutex);
    // With m_app null, send and script_for return early, so queued tasks and Channels that outlive
    // this call do nothing.
    m_app = nullptr;
    m_webviews.clear();
}

} // namespace vinca
