// The bridge's page API, window.__VINCA__. Each namespace is a thin layer over
// the internals object; the opener's own script adds "opener".
window.__VINCA_IIFE__ = (function () {
  'use strict';

  var internals = window.__VINCA_INTERNALS__;
  var SERIALIZE_TO_IPC_FN = '__VINCA_TO_IPC_KEY__';

  function invoke(cmd, args, options) {
    return internals.invoke(cmd, args === undefined ? {} : args, options);
  }

  function transformCallback(callback, once) {
    return internals.transformCallback(callback, once === true);
  }

  function convertFileSrc(filePath, protocol) {
    return internals.convertFileSrc(filePath, protocol === undefined ? 'asset' : protocol);
  }

  function isVinca() {
    return window.isVinca === true;
  }

  // A stream of messages from the native side. Messages carry an index and
  // are handed to onmessage in that order, whatever order they arrive in; a
  // message with "end" closes the stream.
  class Channel {
    #pending = new Map();
    #nextIndex = 0;

    constructor(onmessage) {
      this.onmessage = typeof onmessage === 'function' ? onmessage : function () {};
      this.id = transformCallback((data) => this.#receive(data));
    }

    #receive(data) {
      this.#pending.set(data.index, data);
      while (this.#pending.has(this.#nextIndex)) {
        var next = this.#pending.get(this.#nextIndex);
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

  function addPluginListener(plugin, event, callback) {
    var handler = new Channel(callback);
    return invoke('plugin:' + plugin + '|register_listener', { event: event, handler: handler }).then(function () {
      return new PluginListener(plugin, event, handler.id);
    });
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
    core: Object.freeze({
      Channel: Channel,
      PluginListener: PluginListener,
      Resource: Resource,
      SERIALIZE_TO_IPC_FN: SERIALIZE_TO_IPC_FN,
      addPluginListener: addPluginListener,
      checkPermissions: checkPermissions,
      convertFileSrc: convertFileSrc,
      invoke: invoke,
      isVinca: isVinca,
      requestPermissions: requestPermissions,
      transformCallback: transformCallback
    })
  };
})();
window.__VINCA__ = window.__VINCA_IIFE__;
