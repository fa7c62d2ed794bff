// tray: icons in the system's tray, with an image, a menu, a tooltip and a title.
const { invoke, Channel, Resource } = ns.core;
const { transformImage } = ns.image;

// A menu as the native side reads it: [rid, kind], or null for none.
function menuRef(menu) {
  return menu ? [menu.rid, menu.kind] : null;
}

class TrayIcon extends Resource {
  #id;

  constructor(rid, id) {
    super(rid);
    this.#id = id;
  }

  get id() {
    return this.#id;
  }

  // options: id, icon, menu, tooltip, title, tempDirPath, iconAsTemplate,
  // menuOnLeftClick (or showMenuOnLeftClick), and action, which hears the
  // icon's events: {type: 'Click', id, button, buttonState, position} and
  // {type: 'Scroll', id, delta, direction}.
  static async new(options) {
    const { action, ...sent } = options ?? {};
    if ('icon' in sent) {
      sent.icon = transformImage(sent.icon);
    }
    if ('menu' in sent) {
      sent.menu = menuRef(sent.menu);
    }
    const handler = new Channel((event) => {
      if (typeof action === 'function') {
        action(event);
      }
    });
    const [rid, id] = await invoke('plugin:tray|new', { options: sent, handler });
    return new TrayIcon(rid, id);
  }

  // The caller's icon with the id, or null.
  static async getById(id) {
    const rid = await invoke('plugin:tray|get_by_id', { id });
    return rid === null ? null : new TrayIcon(rid, id);
  }

  static removeById(id) {
    return invoke('plugin:tray|remove_by_id', { id });
  }

  // null: the application's icon.
  setIcon(icon) {
    return invoke('plugin:tray|set_icon', { rid: this.rid, icon: transformImage(icon) });
  }

  setMenu(menu) {
    return invoke('plugin:tray|set_menu', { rid: this.rid, menu: menuRef(menu) });
  }

  setTooltip(tooltip) {
    return invoke('plugin:tray|set_tooltip', { rid: this.rid, tooltip });
  }

  setTitle(title) {
    return invoke('plugin:tray|set_title', { rid: this.rid, title });
  }

  setVisible(visible) {
    return invoke('plugin:tray|set_visible', { rid: this.rid, visible });
  }

  setTempDirPath(path) {
    return invoke('plugin:tray|set_temp_dir_path', { rid: this.rid, path });
  }

  setIconAsTemplate(asTemplate) {
    return invoke('plugin:tray|set_icon_as_template', { rid: this.rid, asTemplate });
  }

  setIconWithAsTemplate(icon, asTemplate) {
    return invoke('plugin:tray|set_icon_with_as_template', { rid: this.rid, icon: transformImage(icon), asTemplate });
  }

  setShowMenuOnLeftClick(onLeft) {
    return invoke('plugin:tray|set_show_menu_on_left_click', { rid: this.rid, onLeft });
  }
}

return { TrayIcon };
