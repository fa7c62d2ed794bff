// The bridge's private script world's way to the native message handler "ipc":
// postMessage sends one text and resolves with the native side's reply. The
// handler exists in this world only; no page script or frame can reach it.
(function () {
  var handler = window.webkit.messageHandlers.ipc;
  Object.defineProperty(window, 'ipc', {
    value: Object.freeze({
      postMessage: function (text) {
        return handler.postMessage(text);
      }
    })
  });
})();
