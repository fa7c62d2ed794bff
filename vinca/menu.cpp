/*
 * Looks up submenus by id and hands out menu ids from one process-wide counter.
 */
#include "vinca/menu.hpp"

#include <atomic>
#include <cstdint>

namespace vinca {

const Submenu* Menu::find_submenu(std::string_view id) const
{
    // Linear search, so with duplicate ids the first submenu wins.
    for (const Submenu& submenu : submenus) {
        if (submenu.id == id)
            return &submenu;
    }
    return nullptr;
}

std::string next_menu_id()
{
    // Relaxed ordering is enough because only uniqueness matters, giving "0", "1", "2" and so on
    // across threads.
    static std::atomic<std::uint64_t> counter{0};
    return std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
}

} // namespace vinca
