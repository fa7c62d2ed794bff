/*
 * Turns the two wire forms of a page call into an InvokeRequest, leaving the key unchecked.
 * parse_scheme_invoke reads a request's method, address, headers and body, and reports failures as
 * ready scheme responses with a status. parse_message_invoke reads a JSON message and reports
 * failures as a MessageInvokeError. That error keeps whatever key and error callback id were read,
 * so the caller can still answer.
 */
#include "vinca/ipc_request.hpp"

#include <charconv>

#include "vinca/ipc_answer.hpp"
#include "vinca/url.hpp"

namespace vinca {
namespace {

std::string_view trim(std::string_view text)
{
    // Only spaces and tabs are trimmed.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Only ASCII letters are folded; other bytes must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::optional<std::uint32_t> parse_callback_id(std::string_view text)
{
    text = trim(text);
    std::uint32_t id = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole trimmed text must be a decimal that fits in 32 bits: " 42 " gives 42, while "42x",
    // "-1" and "4294967296" give nothing.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return id;
}

std::optional<std::uint32_t> json_callback_id(const nlohmann::json& value)
{
    // Negative numbers, floats and values above UINT32_MAX are refused.
    if (!value.is_number_unsigned())
        return std::nullopt;
    auto id = value.get<std::uint64_t>();
    if (id > UINT32_MAX)
        return std::nullopt;
    return std::uint32_t(id);
}

// The command name: the address's path without its "/", percent-decoded.
Result<std::string> command_from_uri(std::string_view uri)
{
    auto url = Url::parse(uri);
    if (!url)
        return url.error();
    std::string_view path = url.value().path;
    if (path.starts_with('/'))
        path.remove_prefix(1);
    // For a path "/my%20cmd" the command is "my cmd".
    return Url::percent_decode(path);
}

} // namespace

std::optional<std::string_view> InvokeRequest::header(std::string_view name) const
{
    // Matching is case-insensitive and the first header with the name wins.
    for (const auto& [header_name, value] : headers) {
        if (equals_ignoring_case(header_name, name))
            return value;
    }
    return std::nullopt;
}

Result<InvokeRequest, SchemeResponse> parse_scheme_invoke(const SchemeRequest& request)
{
    // A preflight is answered at once through the error side, so it never reaches dispatch.
    if (request.method == "OPTIONS")
        return ipc_preflight_answer();
    if (request.method != "POST")
        return ipc_text_answer(405, "only POST and OPTIONS are allowed");
    if (request.webview_label.empty())
        return ipc_text_answer(500, "failed to acquire webview reference");

    InvokeRequest invoke;
    invoke.headers = request.headers;
    auto command = command_from_uri(request.uri);
    if (!command)
        return ipc_text_answer(400, "invalid command address: " + command.error().message);
    invoke.cmd = std::move(command).value();

    // All four headers must be present; Origin is only required here, not read.
    for (std::string_view required : {"Vinca-Invoke-Key", "Origin", "Vinca-Callback", "Vinca-Error"}) {
        if (!invoke.header(required))
            return ipc_text_answer(500, "missing " + std::string(required) + " header");
    }
    invoke.invoke_key = *invoke.header("Vinca-Invoke-Key");
    for (auto [name, id] : {std::pair{"Vinca-Callback", &invoke.callback}, std::pair{"Vinca-Error", &invoke.error}}) {
        auto parsed = parse_callback_id(*invoke.header(name));
        if (!parsed)
            return ipc_text_answer(500, "invalid " + std::string(name) + " header");
        *id = *parsed;
    }

    // Parameters after ';' are dropped, so "application/octet-stream; x=1" still takes the
    // raw-bytes branch.
    std::string_view content_type = trim(invoke.header("Content-Type").value_or(""));
    content_type = trim(content_type.substr(0, content_type.find(';')));
    if (equals_ignoring_case(content_type, "application/octet-stream")) {
        invoke.body = Bytes(request.body.begin(), request.body.end());
    } else if (request.body.empty()) {
        // An empty non-binary body becomes null JSON rather than a parse error.
        invoke.body = nlohmann::json();
    } else {
        // Parsing without exceptions marks invalid text as discarded.
        auto json = nlohmann::json::parse(request.body, nullptr, false);
        if (json.is_discarded())
            return ipc_text_answer(400, "the request body is not valid JSON");
        invoke.body = std::move(json);
    }
    return invoke;
}

Result<InvokeRequest, MessageInvokeError> parse_message_invoke(std::string_view message)
{
    auto json = nlohmann::json::parse(message, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return MessageInvokeError{"the message is not a JSON object"};

    MessageInvokeError failure;
    // The key and the error id are read before any other check, so every later failure carries
    // them; an error field of the wrong type leaves the id empty.
    if (auto key = json.find("__VINCA_INVOKE_KEY__"); key != json.end() && key->is_string())
        failure.invoke_key = key->get<std::string>();
    if (auto error = json.find("error"); error != json.end())
        failure.error_callback = json_callback_id(*error);
    if (!failure.invoke_key) {
        failure.reason = "the message has no invoke key";
        return failure;
    }

    InvokeRequest invoke;
    invoke.invoke_key = *failure.invoke_key;
    auto cmd = json.find("cmd");
    if (cmd == json.end() || !cmd->is_string()) {
        failure.reason = "the message has no command name";
        return failure;
    }
    invoke.cmd = cmd->get<std::string>();
    // A missing callback reads as null and so fails, as does a missing error id.
    auto callback = json_callback_id(json.value("callback", nlohmann::json()));
    if (!callback || !failure.error_callback) {
        failure.reason = "the message has no valid callback ids";
        return failure;
    }
    invoke.callback = *callback;
    invoke.error = *failure.error_callback;

    // Null options or headers count as absent; every header value must be a string.
    if (auto options = json.find("options"); options != json.end() && !options->is_null()) {
        if (!options->is_object()) {
            failure.reason = "the message's options are not an object";
            return failure;
        }
        if (auto headers = options->find("headers"); headers != options->end() && !headers->is_null()) {
            if (!headers->is_object()) {
                failure.reason = "the message's headers are not an object";
                return failure;
            }
            for (const auto& [name, value] : headers->items()) {
                if (!value.is_string()) {
                    failure.reason = "the message's header " + name + " is not a string";
                    return failure;
                }
                invoke.headers.emplace_back(name, value.get<std::string>());
            }
        }
    }
    // A missing payload becomes null JSON.
    invoke.body = json.value("payload", nlohmann::json());
    return invoke;
}

} // namespace vinca
