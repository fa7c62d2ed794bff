// The window namespace: Window objects over the "window" plug-in's commands,
// the monitors and the pointer. Values in pixels come back as the dpi
// namespace's physical classes. Members whose commands the permission set does
// not grant are here all the same; their calls are refused by the native side.
const { invoke } = ns.core;
const { LogicalPosition, LogicalSize, PhysicalPosition, PhysicalSize, Position, Size } = ns.dpi;
const { listen, once, emit, emitTo } = ns.event;

const UserAttentionType = Object.freeze({ Critical: 1, Informational: 2 });

const ProgressBarStatus = Object.freeze({
  None: 'none',
  Normal: 'normal',
  Indeterminate: 'indeterminate',
  Paused: 'paused',
  Error: 'error',
});

const Effect = Object.freeze({
  AppearanceBased: 'appearanceBased',
  Light: 'light',
  Dark: 'dark',
  MediumLight: 'mediumLight',
  UltraDark: 'ultraDark',
  Titlebar: 'titlebar',
  Selection: 'selection',
  Menu: 'menu',
  Popover: 'popover',
  Sidebar: 'sidebar',
  HeaderView: 'headerView',
  Sheet: 'sheet',
  WindowBackground: 'windowBackground',
  HudWindow: 'hudWindow',
  FullScreenUI: 'fullScreenUI',
  Tooltip: 'tooltip',
  ContentBackground: 'contentBackground',
  UnderWindowBackground: 'underWindowBackground',
  UnderPageBackground: 'underPageBackground',
  Mica: 'mica',
  Blur: 'blur',
  Acrylic: 'acrylic',
  Tabbed: 'tabbed',
  TabbedDark: 'tabbedDark',
  TabbedLight: 'tabbedLight',
});

const EffectState = Object.freeze({
  FollowsWindowActiveState: 'followsWindowActiveState',
  Active: 'active',
  Inactive: 'inactive',
});

// Handed to onCloseRequested handlers. The window closes once they have run:
// no granted command can keep it open, so preventDefault is only recorded.
class CloseRequestedEvent {
  #preventDefault = false;

  constructor(event) {
    this.event = event.event;
    this.id = event.id;
  }

  preventDefault() {
    this.#preventDefault = true;
  }

  isPreventDefault() {
    return this.#preventDefault;
  }
}

function toPosition(value) {
  return new PhysicalPosition(value.x, value.y);
}

function toSize(value) {
  return new PhysicalSize(value.width, value.height);
}

function toMonitor(value) {
  if (value === null) return null;
  return {
    name: value.name,
    scaleFactor: value.scaleFactor,
    position: toPosition(value.position),
    size: toSize(value.size),
    workArea: { position: toPosition(value.workArea.position), size: toSize(value.workArea.size) },
  };
}

// Sizes and positions travel with their kind: {"Logical": {...}} or {"Physical": {...}}.
function asSize(value) {
  return value instanceof Size ? value : new Size(value);
}

function asPosition(value) {
  return value instanceof Position ? value : new Position(value);
}

// Window's methods also serve WebviewWindow objects, which share its
// members but not its private state: they reach the commands through these.
function query(target, command) {
  return invoke('plugin:window|' + command, { label: target.label });
}

function change(target, command, args = {}) {
  return invoke('plugin:window|' + command, { label: target.label, ...args });
}

class Window {
  constructor(label, options = {}) {
    this.label = label;
    this.listeners = Object.create(null);
    if (!options.skip) {
      invoke('plugin:window|create', { options: { ...options, label } })
        .then(() => this.emit('vinca://created'))
        .catch((error) => this.emit('vinca://error', error));
    }
  }

  static async getByLabel(label) {
    return (await getAllWindows()).find((window) => window.label === label) ?? null;
  }

  static getCurrent() {
    return getCurrentWindow();
  }

  static getAll() {
    return getAllWindows();
  }

  static async getFocusedWindow() {
    for (const window of await getAllWindows()) {
      if (await window.isFocused()) return window;
    }
    return null;
  }

  // Events aimed at this window.
  listen(event, handler) {
    return listen(event, handler, { target: { kind: 'Window', label: this.label } });
  }

  once(event, handler) {
    return once(event, handler, { target: { kind: 'Window', label: this.label } });
  }

  emit(event, payload) {
    return emit(event, payload);
  }

  emitTo(target, event, payload) {
    return emitTo(target, event, payload);
  }

  // Queries.
  async scaleFactor() { return query(this, 'scale_factor'); }
  async innerPosition() { return toPosition(await query(this, 'inner_position')); }
  async outerPosition() { return toPosition(await query(this, 'outer_position')); }
  async innerSize() { return toSize(await query(this, 'inner_size')); }
  async outerSize() { return toSize(await query(this, 'outer_size')); }
  async isFullscreen() { return query(this, 'is_fullscreen'); }
  async isMinimized() { return query(this, 'is_minimized'); }
  async isMaximized() { return query(this, 'is_maximized'); }
  async isFocused() { return query(this, 'is_focused'); }
  async isDecorated() { return query(this, 'is_decorated'); }
  async isResizable() { return query(this, 'is_resizable'); }
  async isMaximizable() { return query(this, 'is_maximizable'); }
  async isMinimizable() { return query(this, 'is_minimizable'); }
  async isClosable() { return query(this, 'is_closable'); }
  async isVisible() { return query(this, 'is_visible'); }
  async isEnabled() { return query(this, 'is_enabled'); }
  async isAlwaysOnTop() { return query(this, 'is_always_on_top'); }
  async title() { return query(this, 'title'); }
  async theme() { return query(this, 'theme'); }
  async activityName() { return query(this, 'activity_name'); }
  async sceneIdentifier() { return query(this, 'scene_identifier'); }

  // Changes.
  center() { return change(this, 'center'); }
  requestUserAttention(requestType) { return change(this, 'request_user_attention', { value: requestType ?? null }); }
  setResizable(resizable) { return change(this, 'set_resizable', { value: resizable }); }
  setEnabled(enabled) { return change(this, 'set_enabled', { value: enabled }); }
  setMaximizable(maximizable) { return change(this, 'set_maximizable', { value: maximizable }); }
  setMinimizable(minimizable) { return change(this, 'set_minimizable', { value: minimizable }); }
  setClosable(closable) { return change(this, 'set_closable', { value: closable }); }
  setTitle(title) { return change(this, 'set_title', { value: title }); }
  maximize() { return change(this, 'maximize'); }
  unmaximize() { return change(this, 'unmaximize'); }
  toggleMaximize() { return change(this, 'toggle_maximize'); }
  minimize() { return change(this, 'minimize'); }
  unminimize() { return change(this, 'unminimize'); }
  show() { return change(this, 'show'); }
  hide() { return change(this, 'hide'); }
  close() { return change(this, 'close'); }
  destroy() { return change(this, 'destroy'); }
  setDecorations(decorations) { return change(this, 'set_decorations', { value: decorations }); }
  setShadow(enable) { return change(this, 'set_shadow', { value: enable }); }
  setEffects(effects) { return change(this, 'set_effects', { value: effects }); }
  clearEffects() { return change(this, 'set_effects', { value: null }); }
  setAlwaysOnTop(alwaysOnTop) { return change(this, 'set_always_on_top', { value: alwaysOnTop }); }
  setAlwaysOnBottom(alwaysOnBottom) { return change(this, 'set_always_on_bottom', { value: alwaysOnBottom }); }
  setContentProtected(protected_) { return change(this, 'set_content_protected', { value: protected_ }); }
  setSize(size) { return change(this, 'set_size', { value: asSize(size) }); }
  setMinSize(size) { return change(this, 'set_min_size', { value: size ? asSize(size) : null }); }
  setMaxSize(size) { return change(this, 'set_max_size', { value: size ? asSize(size) : null }); }
  setSizeConstraints(constraints) { return change(this, 'set_size_constraints', { value: constraints ?? {} }); }
  setPosition(position) { return change(this, 'set_position', { value: asPosition(position) }); }
  setFullscreen(fullscreen) { return change(this, 'set_fullscreen', { value: fullscreen }); }
  setSimpleFullscreen(fullscreen) { return change(this, 'set_simple_fullscreen', { value: fullscreen }); }
  setFocus() { return change(this, 'set_focus'); }
  setFocusable(focusable) { return change(this, 'set_focusable', { value: focusable }); }
  setIcon(icon) { return change(this, 'set_icon', { value: ns.image.transformImage(icon) }); }
  setSkipTaskbar(skip) { return change(this, 'set_skip_taskbar', { value: skip }); }
  setCursorGrab(grab) { return change(this, 'set_cursor_grab', { value: grab }); }
  setCursorVisible(visible) { return change(this, 'set_cursor_visible', { value: visible }); }
  setCursorIcon(icon) { return change(this, 'set_cursor_icon', { value: icon }); }
  setBackgroundColor(color) { return change(this, 'set_background_color', { color }); }
  setCursorPosition(position) { return change(this, 'set_cursor_position', { value: asPosition(position) }); }
  setIgnoreCursorEvents(ignore) { return change(this, 'set_ignore_cursor_events', { value: ignore }); }
  startDragging() { return change(this, 'start_dragging'); }
  startResizeDragging(direction) { return change(this, 'start_resize_dragging', { value: direction }); }
  setBadgeCount(count) { return change(this, 'set_badge_count', { value: count }); }
  setBadgeLabel(label) { return change(this, 'set_badge_label', { value: label }); }
  setOverlayIcon(icon) { return change(this, 'set_overlay_icon', { value: icon ? ns.image.transformImage(icon) : undefined }); }
  setProgressBar(state) { return change(this, 'set_progress_bar', { value: state }); }
  setVisibleOnAllWorkspaces(visible) { return change(this, 'set_visible_on_all_workspaces', { value: visible }); }
  setTitleBarStyle(style) { return change(this, 'set_title_bar_style', { value: style }); }
  setTheme(theme) { return change(this, 'set_theme', { value: theme }); }

  // The window's framework events, with their payloads as objects.
  onResized(handler) {
    return this.listen('vinca://resize', (event) => {
      event.payload = toSize(event.payload);
      handler(event);
    });
  }

  onMoved(handler) {
    return this.listen('vinca://move', (event) => {
      event.payload = toPosition(event.payload);
      handler(event);
    });
  }

  onCloseRequested(handler) {
    return this.listen('vinca://close-requested', (event) => handler(new CloseRequestedEvent(event)));
  }

  async onFocusChanged(handler) {
    const focused = await this.listen('vinca://focus', (event) => handler({ ...event, payload: true }));
    const blurred = await this.listen('vinca://blur', (event) => handler({ ...event, payload: false }));
    return () => {
      focused();
      blurred();
    };
  }

  onScaleChanged(handler) {
    return this.listen('vinca://scale-change', (event) => {
      handler({ ...event, payload: { scaleFactor: event.payload.scaleFactor, size: toSize(event.payload.size) } });
    });
  }

  onThemeChanged(handler) {
    return this.listen('vinca://theme-changed', handler);
  }

  async onDragDropEvent(handler) {
    const names = ['vinca://drag-enter', 'vinca://drag-over', 'vinca://drag-drop', 'vinca://drag-leave'];
    const types = ['enter', 'over', 'drop', 'leave'];
    const stops = [];
    for (let i = 0; i < names.length; i++) {
      stops.push(await this.listen(names[i], (event) => {
        const payload = { type: types[i], ...event.payload };
        if (payload.position) payload.position = toPosition(payload.position);
        handler({ ...event, payload });
      }));
    }
    return () => stops.forEach((stop) => stop());
  }
}

function getCurrentWindow() {
  return new Window(window.__VINCA_INTERNALS__.metadata.currentWindow.label, { skip: true });
}

async function getAllWindows() {
  const labels = await invoke('plugin:window|get_all_windows');
  return labels.map((label) => new Window(label, { skip: true }));
}

async function currentMonitor() {
  return toMonitor(await invoke('plugin:window|current_monitor'));
}

async function primaryMonitor() {
  return toMonitor(await invoke('plugin:window|primary_monitor'));
}

async function monitorFromPoint(x, y) {
  return toMonitor(await invoke('plugin:window|monitor_from_point', { x, y }));
}

async function availableMonitors() {
  return (await invoke('plugin:window|available_monitors')).map(toMonitor);
}

async function cursorPosition() {
  return toPosition(await invoke('plugin:window|cursor_position'));
}

return {
  CloseRequestedEvent,
  Effect,
  EffectState,
  LogicalPosition,
  LogicalSize,
  PhysicalPosition,
  PhysicalSize,
  ProgressBarStatus,
  UserAttentionType,
  Window,
  availableMonitors,
  currentMonitor,
  cursorPosition,
  getAllWindows,
  getCurrentWindow,
  monitorFromPoint,
  primaryMonitor,
};
