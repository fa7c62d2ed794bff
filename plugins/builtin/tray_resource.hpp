#pragma once

#include <memory>
#include <string>

#include "vinca/resource_table.hpp"
#include "vinca/tray_icon.hpp"

namespace vinca::builtin {

// A tray icon a page made, in its webview's resource table. The icon leaves
// the panel when the entry goes: closed, removed by id, or released with the
// page's document.
class TrayResource final : public Resource {
public:
    TrayResource(std::string id, std::unique_ptr<TrayIcon> icon)
        : m_id(std::move(id))
        , m_icon(std::move(icon))
    {
    }

    const std::string& id() const { return m_id; }
    TrayIcon& icon() const { return *m_icon; }

private:
    std::string m_id;
    std::unique_ptr<TrayIcon> m_icon;
};

} // namespace vinca::builtin
