#pragma once

#include <string>
#include <string_view>

#include "vinca/result.hpp"

namespace vinca {

// The per-process secret that every bridge call carries, so that only the
// framework's own transport script can reach the commands: 16 bytes from the
// system's random source as 20 characters of Z85. Never persisted.
class InvokeKey {
public:
    static Result<InvokeKey> generate();

    const std::string& text() const { return m_text; }

    // Compares in time independent of where the texts differ, so a page
    // cannot find the key one character at a time.
    bool matches(std::string_view candidate) const;

private:
    explicit InvokeKey(std::string text)
        : m_text(std::move(text))
    {
    }

    std::string m_text;
};

} // namespace vinca
