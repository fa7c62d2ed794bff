#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vinca/result.hpp"

namespace vinca {

// An absolute address, parsed and normalised. Parsing is done by the platform's
// URI parser (the backend implements parse), so every layer agrees on one
// reading of an address.
struct Url {
    std::string scheme; // lower case
    std::string host; // lower case; empty for addresses without an authority
    std::optional<int> port;
    std::string path; // "/" for an http(s) address without a path
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    // Parses an absolute address; a relative one or malformed text is an error
    // that names the reason.
    static Result<Url> parse(std::string_view text);

    // The serialised address, e.g. "https://example.org:8443/".
    std::string to_string() const;

    // Decodes %XX escapes; a malformed escape is an error. The result may
    // hold any bytes, NUL included.
    static Result<std::string> percent_decode(std::string_view text);
};

} // namespace vinca
