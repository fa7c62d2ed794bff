  // Native events reach their listeners here: the native side calls this with
  // the event and the ids of the listeners it is meant for.
  (function () {
    var internals = window.__VINCA_INTERNALS__;
    Object.defineProperty(window, '__internal_unstable_listeners_function_id__', {
      value: function (eventData, ids) {
        var listeners = window['__internal_unstable_listeners_object_id__'];
        var forEvent = listeners && listeners[eventData.event];
        if (!forEvent) return;
        for (var i = 0; i < ids.length; i++) {
          var listener = forEvent[ids[i]];
          if (listener) {
            eventData.id = ids[i];
            internals.runCallback(listener.handlerId, eventData);
          }
        }
      }
    });
  })();
