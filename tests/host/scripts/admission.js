// Calls through the bridge from a local page and reports how each ended.
addEventListener('load', function () {
  var invoke = window.__VINCA__.core.invoke;
  var withHook = {};
  withHook.__VINCA_TO_IPC_KEY__ = function () { return 'serialized by its hook'; };
  var calls = {
    echoWithoutArgs: invoke('plugin:test|echo'),
    echoHeaders: invoke('plugin:test|echo', {}, { headers: { 'X-Test': 'yes' } }),
    echoHeadersObject: invoke('plugin:test|echo', null, { headers: new Headers({ 'X-Other': 'also' }) }),
    echoOwnHeadersWin: invoke('plugin:test|echo', { own: true }, {
      headers: { 'content-type': 'text/plain', 'VINCA-CALLBACK': '7', 'Vinca-Invoke-Key': 'forged', 'X-Kept': 'kept' }
    }),
    echoUint8Array: invoke('plugin:test|echo', new Uint8Array([1, 2, 3])),
    echoArrayBuffer: invoke('plugin:test|echo', new Uint8Array([4, 5]).buffer),
    echoDataView: invoke('plugin:test|echo', new DataView(new Uint8Array([6]).buffer)),
    echoArray: invoke('plugin:test|echo', [7, 8, 255]),
    echoSerialized: invoke('plugin:test|echo', {
      map: new Map([['a', 1]]), bytes: new Uint8Array([9]), buffer: new Uint8Array([10]).buffer, hooked: withHook,
      text: 'quote \' and " and \\ and \u2028'
    }),
    bytes: invoke('plugin:test|bytes').then(function (value) {
      return { isArrayBuffer: value instanceof ArrayBuffer, bytes: Array.from(new Uint8Array(value)) };
    }),
    openUrl: invoke('plugin:opener|open_url', { url: 'https://127.0.0.2:9/' }),
    openPath: invoke('plugin:opener|open_path', { path: '/tmp' }),
    windowClose: invoke('plugin:window|close', { label: 'main' }),
    unknownPlugin: invoke('plugin:nothing|at_all'),
    devtools: invoke('plugin:webview|internal_toggle_devtools'),
    bare: invoke('greet'),
    print: window.print()
  };
  var names = Object.keys(calls);
  Promise.all(names.map(function (name) { return settle(calls[name]); })).then(function (results) {
    var byName = {};
    names.forEach(function (name, i) { byName[name] = results[i]; });
    hostReport('admission', { label: window.__VINCA_INTERNALS__.metadata.currentWindow.label, results: byName });
  });
});
