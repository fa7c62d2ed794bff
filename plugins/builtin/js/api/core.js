// core: invoke, callbacks, channels, plug-in listeners and resources.
// `internal` is shared by the namespace files only: mocks use it to stand in
// for the native side.
const internals = window.__VINCA_INTERNALS__;
const SERIALIZE_TO_IPC_FN = '__VINCA_TO_IPC_KEY__';

internal.mockInvoke = null;
internal.mockConvertFileSrc = null;
internal.mockMetadata = null;
internal.metadata = () => internal.mockMetadata || internals.metadata;

function invoke(cmd, args = {}, options) {
  if (internal.mockInvoke) return internal.mockInvoke(cmd, args, options);
  return internals.invoke(cmd, args, options);
}

function transformCallback(callback, once = false) {
  return internals.transformCallback(callback, once === true);
}

function convertFileSrc(filePath, protocol = 'asset') {
  if (internal.mockConvertFileSrc) return internal.mockConvertFileSrc(filePath, protocol);
  return internals.convertFileSrc(filePath, protocol);
}

function isVinca() {
  return window.isVinca === true;
}

// A stream of messages from the native side. Messages carry an index and are
// handed to onmessage in that order, whatever order they arrive in; a
// message with "end" closes the stream.
class Channel {
  #pending = new Map();
  #nextIndex = 0;

  constructor(onmessage) {
    this.onmessage = typeof onmessage === 'function' ? onmessage : () => {};
    this.id = transformCallback((data) => this.#receive(data));
  }

  #receive(data) {
    this.#pending.set(data.index, data);
    while (this.#pending.has(this.#nextIndex)) {
      const next = this.#pending.get(this.#nextIndex);
      this.#pending.delete(this.#nextIndex);
      this.#nextIndex += 1;
      if (next.end) {
        internals.unregisterCallback(this.id);
        return;
      }
      this.onmessage(next.message);
    }
  }

  [SERIALIZE_TO_IPC_FN]() {
    return '__CHANNEL__:' + this.id;
  }

  toJSON() {
    return this[SERIALIZE_TO_IPC_FN]();
  }
}

// A listener for a plug-in's events, registered by addPluginListener.
class PluginListener {
  constructor(plugin, event, channelId) {
    this.plugin = plugin;
    this.event = event;
    this.channelId = channelId;
  }

  unregister() {
    return invoke('plugin:' + this.plugin + '|remove_listener', { event: this.event, channelId: this.channelId });
  }
}

async function addPluginListener(plugin, event, callback) {
  const handler = new Channel(callback);
  await invoke('plugin:' + plugin + '|register_listener', { event, handler });
  return new PluginListener(plugin, event, handler.id);
}

function checkPermissions(plugin) {
  return invoke('plugin:' + plugin + '|check_permissions');
}

function requestPermissions(plugin) {
  return invoke('plugin:' + plugin + '|request_permissions');
}

// A native object that lives in the webview's resource table until closed.
class Resource {
  #rid;

  constructor(rid) {
    this.#rid = rid;
  }

  get rid() {
    return this.#rid;
  }

  close() {
    return invoke('plugin:resources|close', { rid: this.#rid });
  }
}

return {
  Channel,
  PluginListener,
  Resource,
  SERIALIZE_TO_IPC_FN,
  addPluginListener,
  checkPermissions,
  convertFileSrc,
  invoke,
  isVinca,
  requestPermissions,
  transformCallback
};
