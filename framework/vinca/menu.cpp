/*
 * Hands out menu identifiers from one process-wide atomic counter, the first being "0".
 */
#include "vinca/menu.hpp"

#include <atomic>
#include <cstdint>

namespace vinca {

std::string next_menu_id()
{
    static std::atomic<std::uint64_t> counter{0};
    return std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
}

} // namespace vinca
