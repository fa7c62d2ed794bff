// menu: native menus built from items, changed while they are shown.
const { invoke, Channel, Resource } = ns.core;
const { transformImage } = ns.image;
const { Position } = ns.dpi;

// The standard icons of macOS's icon items; other systems show none.
const NativeIcon = Object.freeze({
  Add: 'Add', Advanced: 'Advanced', Bluetooth: 'Bluetooth', Bookmarks: 'Bookmarks', Caution: 'Caution',
  ColorPanel: 'ColorPanel', ColumnView: 'ColumnView', Computer: 'Computer', EnterFullScreen: 'EnterFullScreen',
  Everyone: 'Everyone', ExitFullScreen: 'ExitFullScreen', FlowView: 'FlowView', Folder: 'Folder',
  FolderBurnable: 'FolderBurnable', FolderSmart: 'FolderSmart', FollowLinkFreestanding: 'FollowLinkFreestanding',
  FontPanel: 'FontPanel', GoLeft: 'GoLeft', GoRight: 'GoRight', Home: 'Home', IChatTheater: 'IChatTheater',
  IconView: 'IconView', Info: 'Info', InvalidDataFreestanding: 'InvalidDataFreestanding',
  LeftFacingTriangle: 'LeftFacingTriangle', ListView: 'ListView', LockLocked: 'LockLocked',
  LockUnlocked: 'LockUnlocked', MenuMixedState: 'MenuMixedState', MenuOnState: 'MenuOnState',
  MobileMe: 'MobileMe', MultipleDocuments: 'MultipleDocuments', Network: 'Network', Path: 'Path',
  PreferencesGeneral: 'PreferencesGeneral', QuickLook: 'QuickLook', RefreshFreestanding: 'RefreshFreestanding',
  Refresh: 'Refresh', Remove: 'Remove', RevealFreestanding: 'RevealFreestanding',
  RightFacingTriangle: 'RightFacingTriangle', Share: 'Share', Slideshow: 'Slideshow',
  SmartBadge: 'SmartBadge', StatusAvailable: 'StatusAvailable', StatusNone: 'StatusNone',
  StatusPartiallyAvailable: 'StatusPartiallyAvailable', StatusUnavailable: 'StatusUnavailable',
  StopProgressFreestanding: 'StopProgressFreestanding', StopProgress: 'StopProgress',
  TrashEmpty: 'TrashEmpty', TrashFull: 'TrashFull', User: 'User', UserAccounts: 'UserAccounts',
  UserGroup: 'UserGroup', UserGuest: 'UserGuest'
});

// Makes the native object; an item's action hears its activations. Items
// given as options are made by the native side along with it, so that no
// handle of theirs is left for the page to close; their actions hear the
// activations on this object's channel, by item id.
async function create(kind, options) {
  const actions = new Map();
  const handler = new Channel((id) => {
    const action = actions.get(id);
    if (action) {
      action(id);
    }
  });
  const sent = toNative(options, actions);
  return invoke('plugin:menu|new', { kind, options: sent, handler });
}

// Options as the native side reads them: no functions, icons as images are
// sent, nested items as [rid, kind] or options of their own.
function toNative(options, actions) {
  const sent = options ? { ...options } : {};
  if (typeof sent.action === 'function' && sent.id === undefined) {
    sent.id = crypto.randomUUID();
  }
  if (typeof sent.action === 'function') {
    actions.set(sent.id, sent.action);
  }
  delete sent.action;
  if ('icon' in sent) {
    sent.icon = transformImage(sent.icon);
  }
  if (Array.isArray(sent.items)) {
    sent.items = sent.items.map((item) =>
      item instanceof MenuItemBase ? [item.rid, item.kind] : toNative(item, actions));
  }
  return sent;
}

// An item given as an object of this namespace, or as options to make one.
async function itemOf(item) {
  if (item instanceof MenuItemBase) {
    return item;
  }
  if (item && 'item' in item) {
    return PredefinedMenuItem.new(item);
  }
  if (item && 'items' in item) {
    return Submenu.new(item);
  }
  if (item && 'checked' in item) {
    return CheckMenuItem.new(item);
  }
  if (item && 'icon' in item) {
    return IconMenuItem.new(item);
  }
  return MenuItem.new(item);
}

// Sends items as [rid, kind]; those given as options are made for the call
// and their handles closed after it: the menu keeps the items.
async function withItems(items, send) {
  const made = [];
  const refs = await Promise.all((Array.isArray(items) ? items : [items]).map(async (item) => {
    const created = await itemOf(item);
    if (created !== item) {
      made.push(created);
    }
    return [created.rid, created.kind];
  }));
  try {
    return await send(refs);
  } finally {
    await Promise.all(made.map((item) => item.close()));
  }
}

function itemFromKind([rid, id, kind]) {
  switch (kind) {
    case 'Submenu':
      return new Submenu(rid, id);
    case 'Predefined':
      return new PredefinedMenuItem(rid, id);
    case 'Check':
      return new CheckMenuItem(rid, id);
    case 'Icon':
      return new IconMenuItem(rid, id);
    case 'MenuItem':
    default:
      return new MenuItem(rid, id);
  }
}

class MenuItemBase extends Resource {
  #id;
  #kind;

  constructor(rid, id, kind) {
    super(rid);
    this.#id = id;
    this.#kind = kind;
  }

  get id() {
    return this.#id;
  }

  get kind() {
    return this.#kind;
  }

  call(command, args) {
    return invoke('plugin:menu|' + command, { rid: this.rid, kind: this.#kind, ...args });
  }
}

// The text and enabled state all items but the menu bar share.
class TextItem extends MenuItemBase {
  text() {
    return this.call('text');
  }

  setText(text) {
    return this.call('set_text', { text });
  }

  isEnabled() {
    return this.call('is_enabled');
  }

  setEnabled(enabled) {
    return this.call('set_enabled', { enabled });
  }

  setAccelerator(accelerator) {
    return this.call('set_accelerator', { accelerator });
  }
}

class MenuItem extends TextItem {
  constructor(rid, id) {
    super(rid, id, 'MenuItem');
  }

  static async new(options) {
    const [rid, id] = await create('MenuItem', options);
    return new MenuItem(rid, id);
  }
}

class CheckMenuItem extends TextItem {
  constructor(rid, id) {
    super(rid, id, 'Check');
  }

  static async new(options) {
    const [rid, id] = await create('Check', options);
    return new CheckMenuItem(rid, id);
  }

  isChecked() {
    return invoke('plugin:menu|is_checked', { rid: this.rid });
  }

  setChecked(checked) {
    return invoke('plugin:menu|set_checked', { rid: this.rid, checked });
  }
}

class IconMenuItem extends TextItem {
  constructor(rid, id) {
    super(rid, id, 'Icon');
  }

  static async new(options) {
    const [rid, id] = await create('Icon', options);
    return new IconMenuItem(rid, id);
  }

  setIcon(icon) {
    return this.call('set_icon', { icon: transformImage(icon) });
  }
}

class PredefinedMenuItem extends MenuItemBase {
  constructor(rid, id) {
    super(rid, id, 'Predefined');
  }

  static async new(options) {
    const [rid, id] = await create('Predefined', options);
    return new PredefinedMenuItem(rid, id);
  }

  text() {
    return this.call('text');
  }

  setText(text) {
    return this.call('set_text', { text });
  }
}

// What menus and submenus share: their items and popping up.
const containerMethods = {
  append(items) {
    return withItems(items, (refs) => this.call('append', { items: refs }));
  },
  prepend(items) {
    return withItems(items, (refs) => this.call('prepend', { items: refs }));
  },
  insert(items, position) {
    return withItems(items, (refs) => this.call('insert', { items: refs, position }));
  },
  remove(item) {
    return this.call('remove', { item: [item.rid, item.kind] });
  },
  async removeAt(position) {
    const removed = await this.call('remove_at', { position });
    return removed === null ? null : itemFromKind(removed);
  },
  async items() {
    return (await this.call('items')).map(itemFromKind);
  },
  async get(id) {
    const found = await this.call('get', { id });
    return found === null ? null : itemFromKind(found);
  },
  popup(at, window) {
    const label = typeof window === 'string' ? window : window ? window.label : null;
    return this.call('popup', { window: label, at: at ? new Position(at) : null });
  }
};

class Submenu extends TextItem {
  constructor(rid, id) {
    super(rid, id, 'Submenu');
  }

  static async new(options) {
    const [rid, id] = await create('Submenu', options);
    return new Submenu(rid, id);
  }

  setAsWindowsMenuForNSApp() {
    return invoke('plugin:menu|set_as_windows_menu_for_nsapp', { rid: this.rid });
  }

  setAsHelpMenuForNSApp() {
    return invoke('plugin:menu|set_as_help_menu_for_nsapp', { rid: this.rid });
  }
}
Object.assign(Submenu.prototype, containerMethods);

class Menu extends MenuItemBase {
  constructor(rid, id) {
    super(rid, id, 'Menu');
  }

  static async new(options) {
    const [rid, id] = await create('Menu', options);
    return new Menu(rid, id);
  }

  // A new copy of the application's default menu, not installed.
  static async default() {
    const [rid, id] = await invoke('plugin:menu|create_default');
    return new Menu(rid, id);
  }

  async setAsAppMenu() {
    const previous = await invoke('plugin:menu|set_as_app_menu', { rid: this.rid });
    return previous === null ? null : new Menu(previous[0], previous[1]);
  }

  async setAsWindowMenu(window) {
    const label = typeof window === 'string' ? window : window ? window.label : null;
    const previous = await invoke('plugin:menu|set_as_window_menu', { rid: this.rid, window: label });
    return previous === null ? null : new Menu(previous[0], previous[1]);
  }
}
Object.assign(Menu.prototype, containerMethods);

return {
  CheckMenuItem,
  IconMenuItem,
  Menu,
  MenuItem,
  NativeIcon,
  PredefinedMenuItem,
  Submenu,
  itemFromKind
};
