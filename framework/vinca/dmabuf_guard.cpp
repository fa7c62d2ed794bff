#include "vinca/dmabuf_guard.hpp"

#include <system_error>

namespace vinca {

bool should_disable_dmabuf_renderer(
    const std::filesystem::path& module_path, std::optional<std::string_view> user_value)
{
    if (user_value)
        return false;
    // A path that cannot be looked at counts as no module: the renderer stays on.
    std::error_code error;
    return std::filesystem::exists(module_path, error);
}

} // namespace vinca
