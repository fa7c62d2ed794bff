/*
 * Builds the scheme responses and the message-path replies that carry a command's answer back to
 * the page.
 */
#include "vinca/ipc_answer.hpp"

namespace vinca {
namespace {

// Compact output, with non-ASCII text kept as UTF-8 rather than escaped.
std::string json_text(const nlohmann::json& value)
{
    // Strings are the commands' own; invalid UTF-8 is replaced, not fatal.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<std::pair<std::string, std::string>> cross_origin_headers()
{
    return {{"Access-Control-Allow-Origin", "*"}, {"Access-Control-Expose-Headers", "Vinca-Response"}};
}

} // namespace

SchemeResponse ipc_answer(const InvokeResponse& response)
{
    // The status is 200 even when a command fails; the page tells the outcome from the
    // Vinca-Response header, "ok" or "error".
    SchemeResponse answer{200, "application/json", cross_origin_headers(), {}};
    answer.headers.emplace_back("Vinca-Response", response.outcome == InvokeResponse::Outcome::Ok ? "ok" : "error");
    // Raw bytes go out unchanged with an octet-stream type; any JSON value goes out as its text.
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&response.value)) {
        answer.mime_type = "application/octet-stream";
        answer.body.assign(bytes->begin(), bytes->end());
    } else {
        answer.body = json_text(std::get<nlohmann::json>(response.value));
    }
    return answer;
}

SchemeResponse ipc_text_answer(int status, std::string text)
{
    return {status, "text/plain", cross_origin_headers(), std::move(text)};
}

SchemeResponse ipc_preflight_answer()
{
    // No body and no content type; any request headers are allowed, Vinca-Invoke-Key among them.
    return {200, {}, {{"Access-Control-Allow-Headers", "*"}}, {}};
}

SchemeResponse ipc_refusal_answer()
{
    return {403, {}, {}, {}};
}

std::string ipc_message_reply(const InvokeResponse& response)
{
    std::string reply = response.outcome == InvokeResponse::Outcome::Ok ? "1" : "0";
    // The byte vector becomes a JSON array: Ok with bytes {1, 2} gives "1[1,2]", and an error
    // holding the string x gives 0"x".
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&response.value))
        return reply + json_text(*bytes);
    return reply + json_text(std::get<nlohmann::json>(response.value));
}

} // namespace vinca
