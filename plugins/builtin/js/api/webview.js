// The webview namespace: Webview objects over the "webview" plug-in's
// commands. Members whose commands the permission set does not grant are here
// all the same; their calls are refused by the native side.
const { invoke } = ns.core;
const { PhysicalPosition, PhysicalSize, Position, Size } = ns.dpi;
const { listen, once, emit, emitTo } = ns.event;
const { Window } = ns.window;

// Webview's methods also serve WebviewWindow objects, which share its
// members but not its private state.
function change(target, command, args = {}) {
  return invoke('plugin:webview|' + command, { label: target.label, ...args });
}

class Webview {
  constructor(window, label, options = {}) {
    this.window = window;
    this.label = label;
    this.listeners = Object.create(null);
    if (!options.skip) {
      invoke('plugin:webview|create_webview', { windowLabel: window.label, options: { ...options, label } })
        .then(() => this.emit('vinca://created'))
        .catch((error) => this.emit('vinca://error', error));
    }
  }

  static async getByLabel(label) {
    return (await getAllWebviews()).find((webview) => webview.label === label) ?? null;
  }

  static getCurrent() {
    return getCurrentWebview();
  }

  static getAll() {
    return getAllWebviews();
  }

  // Events aimed at this web view.
  listen(event, handler) {
    return listen(event, handler, { target: { kind: 'Webview', label: this.label } });
  }

  once(event, handler) {
    return once(event, handler, { target: { kind: 'Webview', label: this.label } });
  }

  emit(event, payload) {
    return emit(event, payload);
  }

  emitTo(target, event, payload) {
    return emitTo(target, event, payload);
  }

  // Where the web view sits in its window, and its size.
  async position() {
    const { x, y } = await invoke('plugin:webview|webview_position', { label: this.label });
    return new PhysicalPosition(x, y);
  }

  async size() {
    const { width, height } = await invoke('plugin:webview|webview_size', { label: this.label });
    return new PhysicalSize(width, height);
  }

  close() { return change(this, 'webview_close'); }
  setSize(size) { return change(this, 'set_webview_size', { value: size instanceof Size ? size : new Size(size) }); }
  setPosition(position) {
    return change(this, 'set_webview_position', { value: position instanceof Position ? position : new Position(position) });
  }
  setFocus() { return change(this, 'set_webview_focus'); }
  setAutoResize(autoResize) { return change(this, 'set_webview_auto_resize', { value: autoResize }); }
  hide() { return change(this, 'webview_hide'); }
  show() { return change(this, 'webview_show'); }
  setZoom(scaleFactor) { return change(this, 'set_webview_zoom', { value: scaleFactor }); }
  reparent(window) {
    return change(this, 'reparent', { window: typeof window === 'string' ? window : window.label });
  }
  clearAllBrowsingData() { return invoke('plugin:webview|clear_all_browsing_data'); }
  setBackgroundColor(color) { return invoke('plugin:webview|set_webview_background_color', { color }); }

  async onDragDropEvent(handler) {
    const names = ['vinca://drag-enter', 'vinca://drag-over', 'vinca://drag-drop', 'vinca://drag-leave'];
    const types = ['enter', 'over', 'drop', 'leave'];
    const stops = [];
    for (let i = 0; i < names.length; i++) {
      stops.push(await this.listen(names[i], (event) => {
        const payload = { type: types[i], ...event.payload };
        if (payload.position) payload.position = new PhysicalPosition(payload.position.x, payload.position.y);
        handler({ ...event, payload });
      }));
    }
    return () => stops.forEach((stop) => stop());
  }
}

function getCurrentWebview() {
  const { currentWindow, currentWebview } = window.__VINCA_INTERNALS__.metadata;
  return new Webview(new Window(currentWindow.label, { skip: true }), currentWebview.label, { skip: true });
}

async function getAllWebviews() {
  const webviews = await invoke('plugin:webview|get_all_webviews');
  return webviews.map(
    ({ windowLabel, label }) => new Webview(new Window(windowLabel, { skip: true }), label, { skip: true }));
}

return { Webview, getAllWebviews, getCurrentWebview };
