// Fuzzes the native side's readers of page calls: the ipc scheme request
// (method, address, headers, body) and the message to the ipc handler, in the
// order the receiver reads them (screen, key, then the full copy and parse),
// and what is written back from whatever they accept.
//
// Input: "METHOD ADDRESS\n" then "Name: value\n" header lines, an empty line
// and the body; the whole input is also read as a message.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "vinca/command_args.hpp"
#include "vinca/command_admission.hpp"
#include "vinca/ipc_answer.hpp"
#include "vinca/ipc_request.hpp"

namespace {

vinca::SchemeRequest scheme_request(std::string_view input)
{
    vinca::SchemeRequest request;
    request.webview_label = "main";
    request.committed_url = "https://127.0.0.1:8443/";
    size_t line_end = input.find('\n');
    std::string_view first = input.substr(0, line_end);
    size_t space = first.find(' ');
    request.method = first.substr(0, space);
    request.uri = space == std::string_view::npos ? "" : first.substr(space + 1);
    input = line_end == std::string_view::npos ? std::string_view() : input.substr(line_end + 1);
    while (!input.empty()) {
        line_end = input.find('\n');
        std::string_view line = input.substr(0, line_end);
        input = line_end == std::string_view::npos ? std::string_view() : input.substr(line_end + 1);
        if (line.empty())
            break;
        size_t colon = line.find(':');
        std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
        if (value.starts_with(' '))
            value.remove_prefix(1);
        request.headers.emplace_back(line.substr(0, colon), value);
    }
    request.body = input;
    return request;
}

// What the bridge does with an accepted call short of running a command.
void use(const vinca::InvokeRequest& invoke)
{
    vinca::CommandName name = vinca::CommandName::parse(invoke.cmd);
    (void)vinca::not_allowed_text(invoke.cmd);
    (void)vinca::not_found_text(invoke.cmd);
    (void)vinca::admission_for(invoke.cmd, vinca::PageOrigin::Kind::Remote, false);
    (void)vinca::CommandArgs(std::string(name.command), invoke.body).optional<std::string>("url");
    vinca::InvokeResponse response{vinca::InvokeResponse::Outcome::Ok, nlohmann::json()};
    if (const auto* json = std::get_if<nlohmann::json>(&invoke.body))
        response.value = *json;
    else
        response.value = std::get<vinca::Bytes>(invoke.body);
    (void)vinca::ipc_answer(response);
    (void)vinca::ipc_message_reply(response);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);

    vinca::SchemeRequest request = scheme_request(input);
    if (auto key = vinca::screen_scheme_invoke(request); !key) {
        int status = key.error().status;
        if (status != 200 && status != 405 && status != 500)
            std::abort();
    } else if (auto scheme = vinca::parse_scheme_invoke(request); scheme) {
        use(scheme.value());
    } else {
        int status = scheme.error().status;
        if (status != 400 && status != 413 && status != 500)
            std::abort();
    }

    (void)vinca::message_invoke_key(input);
    auto message = vinca::parse_message_invoke(input);
    if (message)
        use(message.value());
    else if (message.error().message.empty())
        std::abort(); // every refusal says why
    return 0;
}
