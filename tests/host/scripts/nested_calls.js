// Calls made while another call or an answer is being handed over between
// the script worlds, and answers of both kinds one after the other on the
// same page: every call gets its own answer.
addEventListener('load', function () {
  var invoke = window.__VINCA__.core.invoke;
  var internals = window.__VINCA_INTERNALS__;

  // A page listener that calls while the bridge hands a request over.
  function callWhileRequestCrosses() {
    var nested = null;
    addEventListener('vinca-ipc-request', function once() {
      removeEventListener('vinca-ipc-request', once);
      nested = settle(invoke('plugin:test|echo', { nested: 'request' }));
    });
    return settle(invoke('plugin:test|echo', { outer: 'request' })).then(function (outer) {
      return nested.then(function (inner) { return { outer: outer, inner: inner }; });
    });
  }

  // A callback that calls while its own answer is handed over. The command
  // name cannot be put into an address, so that answer comes back at once,
  // while the first is still being handed over.
  function callWhileAnswerCrosses() {
    return new Promise(function (resolve) {
      var success = internals.transformCallback(function (outer) {
        internals.unregisterCallback(failure);
        resolve(settle(invoke('\uD800')).then(function (innerResult) { return { outer: outer, inner: innerResult }; }));
      }, true);
      var failure = internals.transformCallback(function (error) {
        internals.unregisterCallback(success);
        resolve({ outer: 'failed: ' + error });
      }, true);
      internals.ipc({ cmd: 'plugin:test|echo', callback: success, error: failure, payload: { outer: 'answer' } });
    });
  }

  // Raw bytes and JSON answers in turn, each with its own content, and a
  // large answer between small ones.
  function answersInTurn() {
    var chain = Promise.resolve([]);
    [1, 2, 3].forEach(function (n) {
      chain = chain.then(function (results) {
        return settle(invoke('plugin:test|bytes', new Uint8Array([n, n, n].slice(0, n)))).then(function (bytes) {
          return settle(invoke('plugin:test|echo', { n: n })).then(function (json) {
            var data = bytes.ok ? Array.from(new Uint8Array(bytes.value)) : bytes.value;
            return results.concat([data, json.ok ? json.value.json : json.value]);
          });
        });
      });
    });
    var large = 'x'.repeat(100000);
    return chain.then(function (results) {
      return settle(invoke('plugin:test|echo', { large: large })).then(function (big) {
        return settle(invoke('plugin:test|echo', { n: 4 })).then(function (after) {
          return results.concat([big.ok && big.value.json.large === large, after.ok ? after.value.json : after.value]);
        });
      });
    });
  }

  callWhileRequestCrosses().then(function (duringRequest) {
    return callWhileAnswerCrosses().then(function (duringAnswer) {
      return answersInTurn().then(function (inTurn) {
        return hostReport('nested-calls', { duringRequest: duringRequest, duringAnswer: duringAnswer, inTurn: inTurn });
      });
    });
  });
});
