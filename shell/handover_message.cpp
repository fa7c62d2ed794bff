/*
 * Encodes a working directory and an argument list into one NUL-separated message, and parses such
 * a message back. Two NULs end the directory, and single NULs separate the arguments.
 */
#include "shell/handover_message.hpp"

#include "shell/utf8.hpp"

namespace lumora::shell {
namespace {

constexpr std::string_view separator{"\0\0", 2};

} // namespace

std::string encode_handover(std::string_view working_directory, const std::vector<std::string>& arguments)
{
    // The directory and each argument are converted lossily, so the message is always valid UTF-8.
    std::string message = to_utf8_lossy(working_directory);
    message += separator;
    for (size_t index = 0; index < arguments.size(); ++index) {
        if (index > 0)
            message += '\0';
        message += to_utf8_lossy(arguments[index]);
    }
    return message;
}

Handover parse_handover(std::string_view text)
{
    Handover handover;
    std::string_view rest;
    // Example: "dir\0\0a\0b" gives the directory "dir" and the rest "a\0b". Without the double
    // NUL, the directory stays empty and so does the rest.
    if (size_t split = text.find(separator); split != std::string_view::npos) {
        handover.working_directory = text.substr(0, split);
        rest = text.substr(split + separator.size());
    }
    while (true) {
        const size_t end = rest.find('\0');
        // At least one argument is always added, so an encoded empty list parses back as {""}.
        handover.arguments.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return handover;
}

} // namespace lumora::shell
