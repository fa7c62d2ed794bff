// Runs in the bridge's private world. The native side's share of a round
// trip: the page's first call is sent as usual, and its request (address,
// headers with the key, body) is then repeated from this world, one after the
// other, the way the sender sends it, without the page's side of the bridge.
// The time goes back through the bench plug-in's "done" command.
(function () {
  var params = new URLSearchParams(location.search);
  var count = Number(params.get('count'));
  var open = XMLHttpRequest.prototype.open;
  var setRequestHeader = XMLHttpRequest.prototype.setRequestHeader;
  var send = XMLHttpRequest.prototype.send;
  var decoder = new TextDecoder();
  var repeater = new XMLHttpRequest();
  var first = null;

  function request(address, headers, body) {
    return new Promise(function (resolve) {
      repeater.onload = function () {
        repeater.getResponseHeader('Vinca-Response');
        repeater.getResponseHeader('Content-Type');
        resolve(JSON.parse(decoder.decode(repeater.response)));
      };
      open.call(repeater, 'POST', address);
      repeater.responseType = 'arraybuffer';
      headers.forEach(function (header) { setRequestHeader.call(repeater, header[0], header[1]); });
      send.call(repeater, body);
    });
  }

  function repeat(n) {
    var chain = Promise.resolve();
    for (var i = 0; i < n; i++) chain = chain.then(function () { return request(first.address, first.headers, first.body); });
    return chain;
  }

  function report(ms) {
    var done = first.address.replace(/[^/]*$/, encodeURIComponent('plugin:bench|done'));
    request(done, first.headers, JSON.stringify({ ms: ms }));
  }

  // The page's first call is noted and never sent: it never settles.
  XMLHttpRequest.prototype.open = function (method, address) {
    if (first) return open.apply(this, arguments);
    first = { address: address, headers: [] };
  };
  XMLHttpRequest.prototype.setRequestHeader = function (name, value) {
    if (first.body === undefined) first.headers.push([name, value]);
    else setRequestHeader.apply(this, arguments);
  };
  XMLHttpRequest.prototype.send = function (body) {
    if (first.body !== undefined) return send.apply(this, arguments);
    first.body = body;
    repeat(200).then(function () {
      var start = performance.now();
      return repeat(count).then(function () { report(performance.now() - start); });
    });
  };
})();
