#include "vinca/gtk/file_mode_mask.hpp"

#include <sys/stat.h>

#include <atomic>

namespace vinca::gtk {
namespace {

// -1 until make_new_files_private() ran; read by children after fork.
std::atomic<int> user_mask{-1};

} // namespace

void make_new_files_private()
{
    const mode_t previous = ::umask(S_IRWXG | S_IRWXO);
    int expected = -1;
    user_mask.compare_exchange_strong(expected, static_cast<int>(previous));
}

void restore_user_file_mask()
{
    if (int mask = user_mask.load(std::memory_order_relaxed); mask >= 0)
        ::umask(static_cast<mode_t>(mask));
}

} // namespace vinca::gtk
