#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vinca {

// Where Linux shows NVIDIA's proprietary kernel module while it is loaded.
inline constexpr std::string_view nvidia_kernel_module = "/sys/module/nvidia";

// Whether the web engine's DMA-BUF renderer must be switched off before the
// engine starts: with NVIDIA's proprietary kernel module loaded (present at
// `module_path`) it shows blank windows. `user_value` is the value the user
// gave the switch themselves, if any; whatever it is, even empty or "0", the
// user's choice stands.
[[nodiscard]] bool should_disable_dmabuf_renderer(
    const std::filesystem::path& module_path, std::optional<std::string_view> user_value);

} // namespace vinca
