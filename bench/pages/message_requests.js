// Runs in the bridge's private world, with the scheme made to fail: the
// native side's share of a round trip on the message path. The page's first
// call is noted, and its message (key, address, head and body) is then sent
// from this world, one after the other, the way the sender sends it, without
// the page's side of the bridge. The time goes back through the bench
// plug-in's "done" command.
(function () {
  var count = Number(new URLSearchParams(location.search).get('count'));
  var handler = window.webkit.messageHandlers.ipc;
  var handlerType = Object.getPrototypeOf(handler);
  var post = handlerType.postMessage;
  var first = null;

  function ignore() {}

  function request(text) {
    return post.call(handler, text).then(ignore, function (failure) {
      var reply = String(failure && failure.message);
      if (reply.charAt(0) !== '1') throw new Error('the call failed: ' + reply);
      return JSON.parse(reply.slice(1));
    });
  }

  function repeat(n) {
    var chain = Promise.resolve();
    for (var i = 0; i < n; i++) chain = chain.then(function () { return request(first); });
    return chain;
  }

  // The first message's key and address, with the "done" command's head.
  function report(result) {
    var lines = first.split('\n');
    post.call(handler, [lines[0], lines[1], '["plugin:bench|done",0,0,{}]', JSON.stringify(result)].join('\n'));
  }

  // The page's first call is noted and never sent: it never settles.
  handlerType.postMessage = function (text) {
    if (first) return post.call(this, text);
    first = text;
    repeat(200).then(function () {
      var start = performance.now();
      return repeat(count).then(function () { report({ ms: performance.now() - start }); });
    }).catch(function (error) { report({ error: String(error) }); });
    return new Promise(ignore);
  };
})();
