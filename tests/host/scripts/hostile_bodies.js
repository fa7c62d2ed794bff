// Calls whose bodies no sound page sends: the page makes the serializer return
// hostile text, which the bridge's sender then sends with the key. Each call
// must end with an answer, and the next plain call must still be answered.
addEventListener('load', function () {
  var invoke = window.__VINCA__.core.invoke;
  var realStringify = JSON.stringify;

  function withBody(text) {
    JSON.stringify = function () { return text; };
    try {
      return settle(Promise.race([invoke('plugin:test|echo', {}),
        pause(10000).then(function () { throw 'pending'; })]));
    } finally {
      JSON.stringify = realStringify;
    }
  }

  var bodies = {
    deep: '['.repeat(1000000) + ']'.repeat(1000000),
    huge: '"' + 'x'.repeat(100 * 1024 * 1024) + '"',
    loneSurrogate: '"\uD800"',
    notJson: '{"a":'
  };
  var names = Object.keys(bodies);
  var results = {};
  names.reduce(function (previous, name) {
    return previous.then(function () {
      return withBody(bodies[name]).then(function (result) {
        results[name] = { ok: result.ok, value: String(result.value).slice(0, 200) };
      });
    });
  }, Promise.resolve()).then(function () {
    window.ipc.postMessage({ not: 'a string' });
    return settle(invoke('plugin:test|echo', { after: true }));
  }).then(function (after) {
    hostReport('hostile-bodies', { results: results, after: after.ok && after.value.json });
  });
});
