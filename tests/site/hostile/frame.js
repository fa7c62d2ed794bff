// Runs inside a frame of any kind and tries every way a frame might have into
// the bridge; tells the top page what it found.
(function () {
  var found = {
    kind: window.name,
    ipc: typeof window.ipc,
    internals: typeof window.__VINCA_INTERNALS__,
    handler: !!(window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.ipc)
  };
  // A call as the bridge hands it between worlds: its head, a line break and its body.
  var body = '{"url":"https://127.0.0.2:9/frame"}';
  var call = JSON.stringify(['plugin:opener|open_url', 1, 2, null]) + '\n' + body;
  if (found.handler) {
    try {
      window.webkit.messageHandlers.ipc.postMessage('00000000000000000000\nhttps://127.0.0.2:9/\n' + call);
    } catch (error) {}
  }
  found.eventTaken = !window.dispatchEvent(new CustomEvent('vinca-ipc-request', { detail: call, cancelable: true }));
  try {
    found.parentEventTaken = !parent.dispatchEvent(new parent.CustomEvent('vinca-ipc-request',
      { detail: call, cancelable: true }));
  } catch (error) {
    found.parentEventTaken = 'refused';
  }
  fetch('ipc://localhost/plugin%3Aopener%7Copen_url', {
    method: 'POST', body: body,
    headers: { 'Content-Type': 'application/json', 'Vinca-Callback': '1', 'Vinca-Error': '2',
      'Vinca-Invoke-Key': '00000000000000000000' }
  }).then(function (response) { return 'answered ' + response.status; }, function () { return 'failed'; })
    .then(function (scheme) {
      found.scheme = scheme;
      parent.postMessage({ frameReport: found }, '*');
    });
})();
