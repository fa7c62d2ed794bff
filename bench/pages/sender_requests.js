// Runs in the bridge's private world. The native side's share of a round
// trip: the page's first call is sent as usual, and its request (address,
// headers with the key, body) is then repeated from this world, one after the
// other, the way the sender sends it, without the page's side of the bridge.
// The time goes back through the bench plug-in's "done" command.
(function () {
  var params = new URLSearchParams(location.search);
  var count = Number(params.get('count'));
  var send = window.fetch;
  var first = null;

  function request(address, init) {
    return send(address, init).then(function (response) {
      response.headers.get('Vinca-Response');
      response.headers.get('Content-Type');
      return response.text();
    }).then(JSON.parse);
  }

  function repeat(n) {
    var chain = Promise.resolve();
    for (var i = 0; i < n; i++) chain = chain.then(function () { return request(first.address, first.init); });
    return chain;
  }

  function report(ms) {
    var done = first.address.replace(/[^/]*$/, encodeURIComponent('plugin:bench|done'));
    request(done, { method: 'POST', headers: first.init.headers, body: JSON.stringify({ ms: ms }) });
  }

  window.fetch = function (address, init) {
    if (first) return send.apply(this, arguments);
    first = { address: address, init: { method: 'POST', headers: init.headers, body: init.body } };
    repeat(200).then(function () {
      var start = performance.now();
      return repeat(count).then(function () { report(performance.now() - start); });
    });
    return new Promise(function () {}); // the page's own call never settles
  };
})();
