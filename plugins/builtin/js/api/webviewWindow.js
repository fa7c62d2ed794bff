// The webviewWindow namespace: a window and the one web view it holds, as
// one object with the members of both.
const { invoke } = ns.core;
const { listen, once } = ns.event;
const { Window } = ns.window;
const { Webview } = ns.webview;

class WebviewWindow {
  constructor(label, options = {}) {
    this.label = label;
    this.window = this;
    this.listeners = Object.create(null);
    if (!options.skip) {
      invoke('plugin:webview|create_webview_window', { options: { ...options, label } })
        .then(() => this.emit('vinca://created'))
        .catch((error) => this.emit('vinca://error', error));
    }
  }

  static async getByLabel(label) {
    return (await getAllWebviewWindows()).find((webviewWindow) => webviewWindow.label === label) ?? null;
  }

  static getCurrent() {
    return getCurrentWebviewWindow();
  }

  static getAll() {
    return getAllWebviewWindows();
  }

  listen(event, handler) {
    return listen(event, handler, { target: { kind: 'WebviewWindow', label: this.label } });
  }

  once(event, handler) {
    return once(event, handler, { target: { kind: 'WebviewWindow', label: this.label } });
  }
}

// Window's members first, then Webview's, where both have one (the drop
// events): the page sees the web view's. The class's own members stay.
const ownMembers = new Set(Object.getOwnPropertyNames(WebviewWindow.prototype));
for (const base of [Window, Webview]) {
  for (const name of Object.getOwnPropertyNames(base.prototype)) {
    if (!ownMembers.has(name))
      Object.defineProperty(WebviewWindow.prototype, name, Object.getOwnPropertyDescriptor(base.prototype, name));
  }
}

function getCurrentWebviewWindow() {
  return new WebviewWindow(window.__VINCA_INTERNALS__.metadata.currentWebview.label, { skip: true });
}

async function getAllWebviewWindows() {
  const labels = await invoke('plugin:window|get_all_windows');
  return labels.map((label) => new WebviewWindow(label, { skip: true }));
}

return { WebviewWindow, getAllWebviewWindows, getCurrentWebviewWindow };
