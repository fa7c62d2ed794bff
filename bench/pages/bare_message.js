// The message path's floor: one text to a bare WebKit message handler, whose
// native side answers by evaluating a script in the page.
runBareRoundTrips(function () {
  return new Promise(function (resolve) {
    window.__answer = resolve;
    window.webkit.messageHandlers.ipc.postMessage('{"cmd":"ping","callback":1,"error":2,"payload":{}}');
  });
});
