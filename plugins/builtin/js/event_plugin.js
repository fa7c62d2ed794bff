// Forgets a listener's callback; the page API calls this before it asks the
// native side to drop the listener itself.
Object.defineProperty(window, '__VINCA_EVENT_PLUGIN_INTERNALS__', {
  value: {
    unregisterListener: function (event, eventId) {
      var listeners = window['__internal_unstable_listeners_object_id__'];
      var listener = listeners && listeners[event] && listeners[event][eventId];
      if (listener) window.__VINCA_INTERNALS__.unregisterCallback(listener.handlerId);
    }
  }
});
