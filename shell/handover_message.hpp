#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumora::shell {

// What a second launch hands to the running instance.
struct Handover {
    std::string working_directory;
    std::vector<std::string> arguments;

    bool operator==(const Handover&) const = default;
};

// The message a second launch sends: its working directory, two NUL bytes,
// then its arguments separated by single NUL bytes. The working directory and
// the arguments are raw bytes, converted to UTF-8 on the way (ill-formed
// sequences become U+FFFD).
std::string encode_handover(std::string_view working_directory, const std::vector<std::string>& arguments);

// Reads a received message (UTF-8 text). Everything before the first pair of
// NULs is the working directory; what follows, split at every NUL, is the
// argument list. Without a pair the working directory is empty and the list
// holds one empty argument.
Handover parse_handover(std::string_view text);

} // namespace lumora::shell
