// Calls whose bodies no sound page sends: the page makes the serializer return
// hostile text, which the bridge's sender then sends with the key. Each call
// must end with an answer, and after them and after requests of no sound
// shape, the next plain call must still be answered.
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
    // Requests no sound page hands over: the bridge drops them, so no answer
    // comes but the next call's.
    var answers = 0;
    addEventListener('vinca-ipc-answer', function () { answers++; });
    ['no line break', '{"not":"a head"}\n{}', 'not json\n{}', '["plugin:test|echo"\n{}', 42, null,
      { head: 7 }, { head: '[' }, { message: 7 }, { cmd: 'plugin:test|echo', callback: 1, error: 2 }
    ].forEach(function (detail) {
      dispatchEvent(new CustomEvent('vinca-ipc-request', { detail: detail, cancelable: true }));
    });
    return settle(invoke('plugin:test|echo', { after: true })).then(function (after) {
      return pause(300).then(function () { return { after: after, answers: answers }; });
    });
  }).then(function (last) {
    hostReport('hostile-bodies', { results: results, after: last.after.ok && last.after.value.json, answers: last.answers });
  });
});
