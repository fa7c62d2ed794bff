// Gives the page window.ipc, whose postMessage sends one text to the native
// message handler "ipc". Only the bridge's private script world can reach the
// handler, so the text goes there first.
(function () {
  var relay = __TEMPLATE_relay__;
  Object.defineProperty(window, 'ipc', {
    value: Object.freeze({
      postMessage: function (message) {
        relay({ message: String(message) });
      }
    })
  });
})();
