// Gives the page its one way to the native message handler "ipc": a frozen
// window.ipc whose postMessage sends one text. The handler is taken now, at
// document start, so that no later script of the page can replace it.
(function () {
  var handler = window.webkit.messageHandlers.ipc;
  Object.defineProperty(window, 'ipc', {
    value: Object.freeze({
      postMessage: function (message) {
        handler.postMessage(message);
      }
    })
  });
})();
