#pragma once

#include <memory>

#include "vinca/menu_node.hpp"
#include "vinca/resource_table.hpp"

namespace vinca::builtin {

// A live menu object in a webview's resource table. Closing the entry lets go
// of the page's handle only: a menu that is shown or is an item of another
// stays alive there.
class MenuResource final : public Resource {
public:
    explicit MenuResource(std::shared_ptr<MenuNode> node)
        : m_node(std::move(node))
    {
    }

    const std::shared_ptr<MenuNode>& node() const { return m_node; }

private:
    std::shared_ptr<MenuNode> m_node;
};

} // namespace vinca::builtin
