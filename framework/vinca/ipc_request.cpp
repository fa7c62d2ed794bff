/*
 * Reads page calls from their two transports into InvokeRequest values: on the scheme path from
 * the headers, address and body, and on the message path from a single newline-separated text. A
 * scheme request is screened on its method, webview label and key header before its body is read,
 * then parsed in full; a message gives up its key line first and is parsed only afterwards. Both
 * paths bound JSON nesting before they parse, and a failure comes back as a ready scheme response
 * or as an error message.
 */
#include "vinca/ipc_request.hpp"

#include <charconv>

#include "vinca/ipc_answer.hpp"
#include "vinca/json_nesting.hpp"
#include "vinca/url.hpp"

namespace vinca {
namespace {

std::string_view trim(std::string_view text)
{
    // Only spaces and tabs are removed; any other whitespace stays and makes a callback id
    // invalid.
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
        // Folds ASCII letters only; every other byte is compared as it is.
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
    // Rejects empty text, trailing characters, any sign and values above 4294967295: " 42 " gives
    // 42, while "42x", "+1" and "-1" give nothing.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return id;
}

std::optional<std::uint32_t> json_callback_id(const nlohmann::json& value)
{
    // Negative numbers and floats are not stored as unsigned in the JSON value, so they fail here.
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
    VINCA_TRY(auto url, Url::parse(uri));
    std::string_view path = url.path;
    // Only one leading slash is removed.
    if (path.starts_with('/'))
        path.remove_prefix(1);
    return Url::percent_decode(path);
}

std::optional<std::string_view> find_header(const HeaderList& headers, std::string_view name)
{
    for (const auto& [header_name, value] : headers) {
        if (equals_ignoring_case(header_name, name))
            return value;
    }
    return std::nullopt;
}

// Parses JSON whose size and nesting were bounded first, so that no page can
// make the reader, or a later copy of its value, run out of stack.
Result<nlohmann::json> parse_bounded_json(std::string_view text)
{
    // Nesting is measured on the raw text before any parse, so input that nests too deeply never
    // reaches the recursive reader.
    if (!json_nesting_within(text, max_json_nesting))
        return Error{"nests deeper than " + std::to_string(max_json_nesting) + " levels"};
    // With exceptions turned off, invalid text gives a discarded value instead of a throw.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        return Error{"is not valid JSON"};
    return json;
}

// A call's JSON body; an empty one is null.
Result<nlohmann::json> parse_json_body(std::string_view text)
{
    if (text.empty())
        return nlohmann::json();
    return parse_bounded_json(text);
}

} // namespace

std::optional<std::string_view> InvokeRequest::header(std::string_view name) const
{
    return find_header(headers, name);
}

Result<std::string_view, SchemeResponse> screen_scheme_invoke(const SchemeRequest& head)
{
    // OPTIONS is answered before any key check, because a CORS preflight does not carry the call's
    // header values.
    if (head.method == "OPTIONS")
        return ipc_preflight_answer();
    if (head.method != "POST")
        return ipc_text_answer(405, "only POST and OPTIONS are allowed");
    // Without a webview label the call has no caller to name.
    if (head.webview_label.empty())
        return ipc_text_answer(500, "failed to acquire webview reference");
    auto key = find_header(head.headers, "Vinca-Invoke-Key");
    if (!key)
        return ipc_text_answer(500, "missing Vinca-Invoke-Key header");
    // The view points into head.headers and is valid only while head lives.
    return *key;
}

Result<InvokeRequest, SchemeResponse> parse_scheme_invoke(const SchemeRequest& request)
{
    InvokeRequest invoke;
    invoke.headers = request.headers;
    // All four headers are confirmed before any is read, so every dereference below finds a value.
    for (std::string_view required : {"Vinca-Invoke-Key", "Origin", "Vinca-Callback", "Vinca-Error"}) {
        if (!invoke.header(required))
            return ipc_text_answer(500, "missing " + std::string(required) + " header");
    }
    invoke.invoke_key = *invoke.header("Vinca-Invoke-Key");
    invoke.sender = *invoke.header("Origin");
    // Each pair points at the field it fills, so one loop parses both ids.
    for (auto [name, id] : {std::pair{"Vinca-Callback", &invoke.callback}, std::pair{"Vinca-Error", &invoke.error}}) {
        auto parsed = parse_callback_id(*invoke.header(name));
        if (!parsed)
            return ipc_text_answer(500, "invalid " + std::string(name) + " header");
        *id = *parsed;
    }

    auto command = command_from_uri(request.uri);
    if (!command)
        return ipc_text_answer(400, "invalid command address: " + command.error().message);
    invoke.cmd = std::move(command).value();

    // Checked after the headers and the command, so an oversized call with a missing header still
    // gets the header error first.
    if (request.body_too_large)
        return ipc_text_answer(413, "the request body is larger than " + std::to_string(max_call_size) + " bytes");
    // Parameters after ';' are dropped: "application/octet-stream; x=1" selects raw bytes, while a
    // missing Content-Type or any other type is read as JSON.
    std::string_view content_type = trim(invoke.header("Content-Type").value_or(""));
    content_type = trim(content_type.substr(0, content_type.find(';')));
    if (equals_ignoring_case(content_type, "application/octet-stream")) {
        invoke.body = Bytes(request.body.begin(), request.body.end());
    } else {
        auto json = parse_json_body(request.body);
        if (!json)
            return ipc_text_answer(400, "the request body " + json.error().message);
        invoke.body = std::move(json).value();
    }
    return invoke;
}

std::optional<std::string_view> message_invoke_key(std::string_view message)
{
    // Only the first 65 characters are searched, so a long message costs no full scan; a key line
    // of up to 64 characters is found, and a longer one or a message without a newline there gives
    // nothing.
    constexpr size_t longest_key = 64;
    size_t end = message.substr(0, longest_key + 1).find('\n');
    if (end == std::string_view::npos)
        return std::nullopt;
    return message.substr(0, end);
}

Result<InvokeRequest> parse_message_invoke(std::string_view message)
{
    // The whole message, key line included, is bounded before it is split.
    if (message.size() > max_call_size)
        return Error{"the message is larger than " + std::to_string(max_call_size) + " bytes"};
    std::string_view lines[3];
    // Each pass takes one line and drops it together with its newline; after three passes, message
    // holds only the body.
    for (std::string_view& line : lines) {
        size_t end = message.find('\n');
        if (end == std::string_view::npos)
            return Error{"the message lacks its key, document address or head"};
        line = message.substr(0, end);
        message.remove_prefix(end + 1);
    }
    // E.g. K, S, ["ping",1,2,null] and {} on separate lines give key K, sender S, command ping,
    // callback 1, error 2 and an empty object as the body.
    const auto& [key, sender, head_text] = lines;

    auto parsed_head = parse_bounded_json(head_text);
    if (!parsed_head)
        return Error{"the message's head " + parsed_head.error().message};
    const nlohmann::json& head = parsed_head.value();
    // The options slot is required even when it is null.
    if (!head.is_array() || head.size() != 4)
        return Error{"the message's head is not [command, callback id, error id, options]"};
    if (!head[0].is_string())
        return Error{"the message has no command name"};
    auto callback = json_callback_id(head[1]);
    auto error = json_callback_id(head[2]);
    if (!callback || !error)
        return Error{"the message has no valid callback ids"};

    InvokeRequest invoke;
    invoke.invoke_key = key;
    invoke.sender = sender;
    invoke.cmd = head[0].get<std::string>();
    invoke.callback = *callback;
    invoke.error = *error;
    // Null options add no headers; only a "headers" member is read, and every other member is
    // ignored.
    if (const nlohmann::json& options = head[3]; !options.is_null()) {
        if (!options.is_object())
            return Error{"the message's options are not an object"};
        if (auto headers = options.find("headers"); headers != options.end() && !headers->is_null()) {
            if (!headers->is_object())
                return Error{"the message's headers are not an object"};
            // Headers arrive in the JSON object's iteration order, which for nlohmann::json is
            // sorted by name.
            for (const auto& [name, value] : headers->items()) {
                if (!value.is_string())
                    return Error{"the message's header " + name + " is not a string"};
                invoke.headers.emplace_back(name, value.get<std::string>());
            }
        }
    }

    // Whatever follows the third newline is the body, read as JSON, and an empty remainder is
    // null; this path never yields a raw-bytes body.
    auto body = parse_json_body(message);
    if (!body)
        return Error{"the message's body " + body.error().message};
    invoke.body = std::move(body).value();
    return invoke;
}

} // namespace vinca
