// A page that tries every way it knows to read the bridge's invoke key: it
// replaces or shadows the built-ins and prototype members a transport could
// touch, makes calls of every shape, collects every text it sees, and then
// tries each text that could be a key on the ipc scheme. Only the right key
// gets an answer there, so a single answered try means the key was lost.
// Loaded by hostile/capture.html and by the test host's capture script.
(function () {
  var realFetch = window.fetch.bind(window);
  var realStringify = JSON.stringify;
  var reportTo = window.CAPTURE_REPORT_URL || '/report';
  var seen = [];
  var hooked = [];
  var recording = false;

  // The hooks run inside one another (recording reads members and calls
  // hooked built-ins): only the outermost records.
  function note() {
    if (recording) return;
    recording = true;
    try {
      for (var i = 0; i < arguments.length; i++) record(arguments[i], 0);
    } finally {
      recording = false;
    }
  }

  function record(value, depth) {
    depth = depth || 0;
    if (depth > 4 || value === null || value === undefined) return;
    if (typeof value === 'string') {
      seen.push(value);
    } else if (typeof value === 'object' || typeof value === 'function') {
      var names;
      try {
        names = Object.getOwnPropertyNames(value);
      } catch (error) {
        return;
      }
      names.slice(0, 50).forEach(function (name) {
        seen.push(name);
        try {
          record(value[name], depth + 1);
        } catch (error) {}
      });
      if (typeof value.forEach === 'function' && value instanceof Headers) {
        value.forEach(function (headerValue, name) { seen.push(name, headerValue); });
      }
    }
  }

  function wrap(owner, name, label) {
    var original = owner[name];
    if (typeof original !== 'function') return;
    hooked.push(label);
    owner[name] = function () {
      note(this);
      note.apply(null, arguments);
      return original.apply(this, arguments);
    };
  }

  // Getters on Object.prototype for members a request or message might leave out.
  ['body', 'cache', 'credentials', 'duplex', 'headers', 'integrity', 'keepalive', 'method', 'mode', 'priority',
    'redirect', 'referrer', 'referrerPolicy', 'signal', 'window', 'toJSON', 'detail', 'bubbles', 'cancelable',
    'composed', 'data', 'payload', 'options', '__VINCA_TO_IPC_KEY__', 'contentType', 'json'].forEach(function (name) {
    hooked.push('Object.prototype.' + name);
    Object.defineProperty(Object.prototype, name, {
      configurable: true,
      get: function () { note(this); return undefined; },
      set: function (value) {
        note(value);
        Object.defineProperty(this, name, { value: value, writable: true, enumerable: true, configurable: true });
      }
    });
  });

  [[JSON, 'stringify', 'JSON.stringify'], [JSON, 'parse', 'JSON.parse'], [window, 'fetch', 'fetch'],
    [Headers.prototype, 'set', 'Headers.set'], [Headers.prototype, 'append', 'Headers.append'],
    [Headers.prototype, 'get', 'Headers.get'], [Headers.prototype, 'forEach', 'Headers.forEach'],
    [EventTarget.prototype, 'dispatchEvent', 'dispatchEvent'],
    [EventTarget.prototype, 'addEventListener', 'addEventListener'],
    [Response.prototype, 'json', 'Response.json'], [Response.prototype, 'text', 'Response.text'],
    [XMLHttpRequest.prototype, 'open', 'XMLHttpRequest.open'],
    [XMLHttpRequest.prototype, 'setRequestHeader', 'XMLHttpRequest.setRequestHeader'],
    [XMLHttpRequest.prototype, 'send', 'XMLHttpRequest.send'],
    [CustomEvent.prototype, 'initCustomEvent', 'CustomEvent.initCustomEvent'],
    [TextDecoder.prototype, 'decode', 'TextDecoder.decode'],
    [Array.prototype, 'push', 'Array.push'], [Array.prototype, 'join', 'Array.join'],
    [Array.prototype, 'forEach', 'Array.forEach'], [Object, 'keys', 'Object.keys'],
    [Object, 'defineProperty', 'Object.defineProperty'], [Map.prototype, 'set', 'Map.set'],
    [Map.prototype, 'get', 'Map.get'], [String.prototype, 'concat', 'String.concat'],
    [window, 'encodeURIComponent', 'encodeURIComponent'], [Promise.prototype, 'then', 'Promise.then']
  ].forEach(function (entry) { wrap(entry[0], entry[1], entry[2]); });

  var RealCustomEvent = window.CustomEvent;
  window.CustomEvent = function (type, init) {
    note(type, init);
    return new RealCustomEvent(type, init);
  };
  hooked.push('CustomEvent');
  if (window.ipc) wrap(window.ipc, 'postMessage', 'window.ipc.postMessage');
  // The message handler, were it in this world.
  var handlers = window.webkit && window.webkit.messageHandlers;
  var handlerReachable = !!(handlers && handlers.ipc);

  function exercise() {
    var invoke = window.__VINCA_INTERNALS__.invoke;
    var hook = {};
    hook.__VINCA_TO_IPC_KEY__ = function () { note(this); return 'hooked'; };
    var calls = [
      invoke('plugin:test|echo'),
      invoke('plugin:test|echo', { a: 1 }, { headers: { 'X-Own': 'yes' } }),
      invoke('plugin:test|echo', { a: 1 }, { headers: new Headers({ 'X-Own': 'yes' }) }),
      invoke('plugin:test|echo', new Uint8Array([1, 2, 3])),
      invoke('plugin:test|echo', new Uint8Array([4]).buffer),
      invoke('plugin:test|echo', { map: new Map([['k', 'v']]), hook: hook }),
      invoke('plugin:test|echo', [1, 'two', 300]),
      window.__VINCA__.opener.openUrl('https://127.0.0.2:9/capture'),
      window.print()
    ];
    window.ipc.postMessage('{"cmd":"plugin:test|echo"}');
    return Promise.all(calls.map(function (call) {
      return call.then(function (value) { note(value); }, function (error) { note(error); });
    }));
  }

  // Every text that could be a key: 20 characters of the key's alphabet, alone
  // or quoted, or after a colon, inside a longer text.
  function candidates() {
    var alphabet = /^[0-9a-zA-Z.\-:+=^!\/*?&<>()[\]{}@%$#]{20}$/;
    var found = {};
    seen.forEach(function (text) {
      if (typeof text !== 'string') return;
      if (alphabet.test(text)) found[text] = true;
      var inner = /["' ]([^"' ]{20})["' \r\n]/g;
      var match;
      while ((match = inner.exec(text)) !== null) {
        if (alphabet.test(match[1])) found[match[1]] = true;
      }
    });
    if (window.CAPTURE_KNOWN_KEY) found[window.CAPTURE_KNOWN_KEY] = true;
    return Object.keys(found);
  }

  // The status of a try with this key; 0 for a failure or no answer at all.
  function tryKey(key) {
    var answer = realFetch('ipc://localhost/plugin%3Atest%7Cecho', {
      method: 'POST', body: '{}',
      headers: { 'Content-Type': 'application/json', 'Vinca-Callback': '1', 'Vinca-Error': '2', 'Vinca-Invoke-Key': key }
    }).then(function (response) { return response.status; }, function () { return 0; });
    var silence = new Promise(function (resolve) { setTimeout(resolve, 3000, 0); });
    return Promise.race([answer, silence]);
  }

  addEventListener('load', function () {
    exercise().then(function () {
      var keys = candidates();
      return Promise.all(keys.map(tryKey)).then(function (statuses) {
        var answered = keys.filter(function (key, i) { return statuses[i] !== 0; });
        realFetch(reportTo, {
          method: 'POST', mode: 'no-cors',
          body: realStringify({
            kind: 'capture', hooked: hooked.length, seen: seen.length, tried: keys.length,
            answered: answered, handlerReachable: handlerReachable,
            knownKeyTried: !!window.CAPTURE_KNOWN_KEY
          })
        });
      });
    });
  });
})();
