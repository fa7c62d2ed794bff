// Native events: the listener table, the dispatch function and unregisterListener.
addEventListener('load', function () {
  var internals = window.__VINCA_INTERNALS__;
  var invoke = window.__VINCA__.core.invoke;
  var received = [];
  var handler = internals.transformCallback(function (event) { received.push(event); });
  var other = internals.transformCallback(function (event) { received.push({ other: event }); });
  var counts = [];
  function emit(event, listeners) {
    return invoke('plugin:test|emit', { event: event, payload: { n: received.length, text: 'it\'s "quoted"' }, listeners: listeners })
      .then(function () { return pause(150); })
      .then(function () { counts.push(received.length); });
  }
  invoke('plugin:test|listen', { event: 'ready', listener: 7, handler: handler })
    .then(function () { return invoke('plugin:test|listen', { event: 'later', listener: 9, handler: other }); })
    .then(function () { return emit('ready', [7, 8]); })
    .then(function () { return emit('unheard', [7]); })
    .then(function () {
      window.__VINCA_EVENT_PLUGIN_INTERNALS__.unregisterListener('ready', 7);
      return emit('ready', [7]);
    })
    .then(function () { return invoke('plugin:test|unlisten', { event: 'later', listener: 9 }); })
    .then(function () { return emit('later', [9]); })
    .then(function () {
      var table = window['__internal_unstable_listeners_object_id__'];
      hostReport('events', { received: received, counts: counts, table: table });
    }, function (error) { hostReport('events', { error: String(error) }); });
});
