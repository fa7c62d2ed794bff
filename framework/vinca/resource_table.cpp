/*
 * Hands out numbers from one process-wide counter and keeps each object under its number until
 * close or clear drops the table's reference.
 */
#include "vinca/resource_table.hpp"

#include <atomic>

namespace vinca {
namespace {

std::atomic<ResourceId> next_resource_id = 1;

} // namespace

ResourceId ResourceTable::add(std::shared_ptr<Resource> resource)
{
    ResourceId rid = next_resource_id.fetch_add(1, std::memory_order_relaxed);
    m_entries.emplace(rid, std::move(resource));
    return rid;
}

bool ResourceTable::close(ResourceId rid)
{
    auto entry = m_entries.find(rid);
    if (entry == m_entries.end())
        return false;
    // Taken out first: the object's release may reach the table again.
    std::shared_ptr<Resource> released = std::move(entry->second);
    m_entries.erase(entry);
    return true;
}

void ResourceTable::clear()
{
    // The objects are released only when this local goes, after the clear below has left m_entries
    // empty whatever the move left in it.
    auto released = std::move(m_entries);
    m_entries.clear();
}

} // namespace vinca
