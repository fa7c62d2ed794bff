#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace vinca {

// Names a native object that a page created (an image, a menu, a tray icon,
// a listener). Numbers are unique in the process, so one webview's number
// never names an object of another.
using ResourceId = std::uint32_t;

// A native object a page holds by number. Releasing the last reference
// releases the object.
class Resource {
public:
    virtual ~Resource() = default;
};

// The objects one webview's pages created, by number. The application keeps
// one per webview and clears it when the webview is destroyed or its
// document is replaced, so a page that reloads leaks nothing. Main thread
// only.
class ResourceTable {
public:
    ResourceTable() = default;
    ResourceTable(const ResourceTable&) = delete;
    ResourceTable& operator=(const ResourceTable&) = delete;
    ~ResourceTable() { clear(); }

    ResourceId add(std::shared_ptr<Resource> resource);

    // The object under the number when it is a T; null when there is none or
    // it is of another type.
    template <typename T> std::shared_ptr<T> get(ResourceId rid) const
    {
        auto entry = m_entries.find(rid);
        if (entry == m_entries.end())
            return nullptr;
        return std::dynamic_pointer_cast<T>(entry->second);
    }

    // The first T, in creation order, for which the test holds.
    template <typename T, typename Test> std::optional<ResourceId> find(Test test) const
    {
        for (const auto& [rid, resource] : m_entries) {
            if (auto typed = std::dynamic_pointer_cast<T>(resource); typed && test(*typed))
                return rid;
        }
        return std::nullopt;
    }

    // False when the number names nothing here.
    bool close(ResourceId rid);
    void clear();
    size_t size() const { return m_entries.size(); }

private:
    std::map<ResourceId, std::shared_ptr<Resource>> m_entries;
};

} // namespace vinca
