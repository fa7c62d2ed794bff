// Floods the ipc scheme with wrong keys and 1 MB bodies, and window.ipc with
// texts that carry no key, while the page's own calls go on.
addEventListener('load', function () {
  var invoke = window.__VINCA__.core.invoke;
  var body = 'x'.repeat(1024 * 1024);
  var flooding = true;
  var refused = 0;
  var texts = 0;

  function wrongKey() {
    if (!flooding) return;
    fetch('ipc://localhost/plugin%3Atest%7Cecho', {
      method: 'POST', body: body,
      headers: { 'Vinca-Invoke-Key': '00000000000000000000', 'Vinca-Callback': '1', 'Vinca-Error': '2' }
    }).catch(function () { refused++; }).then(wrongKey);
  }

  function timedCall(latencies) {
    var start = performance.now();
    return invoke('plugin:test|echo', { at: start }).then(function () {
      latencies.push(performance.now() - start);
    });
  }

  function calls(count) {
    var latencies = [];
    var done = Promise.resolve();
    for (var i = 0; i < count; i++) {
      done = done.then(function () { return timedCall(latencies); }).then(function () { return pause(50); });
    }
    return done.then(function () { return latencies; });
  }

  calls(20).then(function (before) {
    hostReport('flood-start', {});
    for (var i = 0; i < 8; i++) wrongKey();
    var raw = setInterval(function () {
      for (var j = 0; j < 100; j++) window.ipc.postMessage('{"cmd":"plugin:test|echo"}');
      texts += 100;
    }, 5);
    return pause(500).then(function () { return calls(40); }).then(function (during) {
      flooding = false;
      clearInterval(raw);
      return pause(500).then(function () {
        hostReport('flood', { before: before, during: during, refused: refused, texts: texts });
      });
    });
  });
});
