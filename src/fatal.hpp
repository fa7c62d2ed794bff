#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace lumora {

// Start-up failures are fatal: the message on standard error, exit status 101.
[[noreturn]] inline void fatal(std::string_view message)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::exit(101);
}

} // namespace lumora
