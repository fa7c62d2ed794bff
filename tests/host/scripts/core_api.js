// The page API's core, dpi, event, path, app, resources and mocks namespaces
// against the real plug-ins, from a local page of window "main".
addEventListener('load', async () => {
  const api = window.__VINCA__;
  const { core, dpi, event, path, app, mocks } = api;
  const results = {};
  const record = async (name, promise) => {
    results[name] = await settle(promise);
  };

  results.namespaces = Object.keys(api).sort();
  results.frozen = Object.keys(api).filter((name) => name !== 'opener' && !Object.isFrozen(api[name]));
  results.members = {};
  for (const name of ['core', 'dpi', 'event', 'path', 'app', 'mocks']) results.members[name] = Object.keys(api[name]).sort();

  // app
  await record('name', app.getName());
  await record('version', app.getVersion());
  await record('identifier', app.getIdentifier());
  await record('vincaVersion', app.getVincaVersion());
  await record('bundleType', app.getBundleType());
  await record('multipleWindows', app.supportsMultipleWindows());
  await record('exit', app.exit(0));
  const backButton = await app.onBackButtonPress(() => {});
  await record('stateWithListener', core.invoke('plugin:test|page_state'));
  await record('unregister', backButton.unregister());
  await record('unregisterAgain', backButton.unregister());
  await record('registerNoChannel', core.invoke('plugin:app|register_listener', { event: 'x', handler: 'nope' }));

  // path
  await record('home', path.homeDir());
  await record('appData', path.appDataDir());
  await record('resolveDirectoryWithPath', core.invoke('plugin:path|resolve_directory', { directory: 21, path: 'a/../b' }));
  await record('unknownDirectory', core.invoke('plugin:path|resolve_directory', { directory: 99 }));
  await record('fractionalDirectory', core.invoke('plugin:path|resolve_directory', { directory: 21.5 }));
  await record('join', path.join('a', '/b', '../c', ''));
  await record('joinWrongType', core.invoke('plugin:path|join', { paths: ['a', 3] }));
  await record('normalize', path.normalize('/a//b/./../c/'));
  await record('resolve', path.resolve('/x', 'y', '../z'));
  await record('dirname', path.dirname('/a/b/c.txt'));
  await record('basename', path.basename('/a/b/c.txt', '.txt'));
  await record('extname', path.extname('/a/b/c.tar.gz'));
  await record('isAbsolute', path.isAbsolute('relative/path'));
  await record('missingPath', core.invoke('plugin:path|dirname', {}));
  results.separators = [path.sep(), path.delimiter()];

  // resources
  await record('closeUnknown', new core.Resource(4294967295).close());
  await record('closeNegative', core.invoke('plugin:resources|close', { rid: -1 }));

  // event: a global listener, a listener for window "main" and one for another label
  const heard = { any: [], main: [], other: [], once: [] };
  const stopAny = await event.listen('greet', (e) => heard.any.push(e.payload));
  await event.listen('greet', (e) => heard.main.push(e.payload), { target: 'main' });
  await event.listen('greet', (e) => heard.other.push(e.payload), { target: { kind: 'Window', label: 'other' } });
  await event.once('greet', (e) => heard.once.push(e.payload));
  await record('emit', event.emit('greet', { n: 1 }));
  await record('emitToMain', event.emitTo('main', 'greet', 2));
  await record('emitToOther', event.emitTo({ kind: 'Webview', label: 'other' }, 'greet', 3));
  await record('emitToApp', event.emitTo({ kind: 'App' }, 'greet', 4));
  await pause(200);
  await stopAny();
  await record('emitAfterUnlisten', event.emit('greet', 5));
  // A framework event raised for window "main", as the backend raises them.
  const raised = [];
  const raisedForMain = [];
  await event.listen('vinca://resize', (e) => raised.push(e));
  await event.listen('vinca://resize', (e) => raisedForMain.push(e.payload), { target: 'main' });
  await record('raise', core.invoke('plugin:test|raise', { event: 'vinca://resize', window: 'main', payload: { width: 1, height: 2 } }));
  await record('raiseElsewhere', core.invoke('plugin:test|raise', { event: 'vinca://resize', window: 'other', payload: null }));
  await pause(200);
  results.heard = heard;
  results.raised = raised;
  results.raisedForMain = raisedForMain;
  await record('badName', event.emit('no spaces', null));
  await record('listenBadTarget', core.invoke('plugin:event|listen', { event: 'x', target: { kind: 'Elsewhere' }, handler: 1 }));
  await record('listenHandlerText', core.invoke('plugin:event|listen', { event: 'x', target: { kind: 'Any' }, handler: 'one' }));

  // channels: small and large JSON messages and raw bytes, in order, sent from another thread
  const received = [];
  const channel = new core.Channel((message) => received.push(message));
  const large = 'x'.repeat(100000);
  await record('send', core.invoke('plugin:test|send', { handler: channel, messages: [1, { large }, 'three'], bytes: 300000 }));
  await pause(500);
  results.channel = received.map((message) =>
    message instanceof ArrayBuffer
      ? { bytes: message.byteLength, sample: Array.from(new Uint8Array(message, 250, 3)) }
      : typeof message === 'object' ? { largeLength: message.large.length } : message);
  await record('fetchUnknown', core.invoke('plugin:__VINCA_CHANNEL__|fetch', null, { headers: { 'Vinca-Channel-Id': '12345' } }));

  // dpi
  const logical = new dpi.LogicalSize(100, 50);
  results.dpi = {
    physical: logical.toPhysical(2),
    size: JSON.parse(JSON.stringify(new dpi.Size(logical))),
    position: JSON.parse(JSON.stringify(new dpi.Position(new dpi.PhysicalPosition(3, 4)))),
    back: new dpi.PhysicalPosition(30, 40).toLogical(2)
  };

  // mocks
  mocks.mockIPC((cmd, args) => ({ mocked: cmd, args }));
  mocks.mockConvertFileSrc('windows');
  results.mocked = [await core.invoke('plugin:app|name', { a: 1 }), core.convertFileSrc('/a b')];
  mocks.clearMocks();
  results.unmocked = [await core.invoke('plugin:app|name'), core.convertFileSrc('/a b')];

  await record('stateAtEnd', core.invoke('plugin:test|page_state'));
  hostReport('core-api', { results });
});
