// Every granted window and webview command, through the page API, as a local
// page of window "main" calls it; the test compares the answers with what the
// X server says.
addEventListener('load', async () => {
  const api = window.__VINCA__;
  const current = api.window.getCurrentWindow();
  const results = {};
  const record = async (name, promise) => {
    results[name] = await settle(promise);
  };

  results.members = {};
  for (const name of ['window', 'webview', 'webviewWindow']) results.members[name] = Object.keys(api[name]).sort();

  const methods = {
    is_always_on_top: 'isAlwaysOnTop', is_closable: 'isClosable', is_decorated: 'isDecorated',
    is_enabled: 'isEnabled', is_focused: 'isFocused', is_fullscreen: 'isFullscreen',
    is_maximizable: 'isMaximizable', is_maximized: 'isMaximized', is_minimizable: 'isMinimizable',
    is_minimized: 'isMinimized', is_resizable: 'isResizable', is_visible: 'isVisible', title: 'title',
    theme: 'theme', scale_factor: 'scaleFactor', inner_position: 'innerPosition', outer_position: 'outerPosition',
    inner_size: 'innerSize', outer_size: 'outerSize', activity_name: 'activityName',
    scene_identifier: 'sceneIdentifier'
  };
  for (const [command, method] of Object.entries(methods)) await record(command, current[method]());
  await record('get_all_windows', api.window.getAllWindows().then((all) => all.map((w) => w.label)));
  await record('available_monitors', api.window.availableMonitors());
  await record('current_monitor', api.window.currentMonitor());
  await record('primary_monitor', api.window.primaryMonitor());
  await record('cursor_position', api.window.cursorPosition());
  await record('monitorAtOrigin', api.window.monitorFromPoint(0, 0));
  await record('monitorOffScreen', api.window.monitorFromPoint(-1, 0));

  await record('get_all_webviews', api.webview.getAllWebviews().then(
    (all) => all.map((webview) => ({ windowLabel: webview.window.label, label: webview.label }))));
  await record('webview_position', api.webview.getCurrentWebview().position());
  await record('webview_size', api.webview.getCurrentWebview().size());
  const both = api.webviewWindow.getCurrentWebviewWindow();
  await record('webviewWindowInnerSize', both.innerSize());
  await record('webviewWindowSize', both.size());
  await record('webviewWindows', api.webviewWindow.getAllWebviewWindows().then((all) => all.map((w) => w.label)));

  const position = await current.innerPosition();
  const monitor = await api.window.currentMonitor();
  results.classes = {
    position: position instanceof api.dpi.PhysicalPosition,
    size: (await current.innerSize()) instanceof api.dpi.PhysicalSize,
    monitorSize: monitor.size instanceof api.dpi.PhysicalSize,
    webviewPosition: (await api.webview.getCurrentWebview().position()) instanceof api.dpi.PhysicalPosition
  };

  // Granted but not handled; members whose commands are not granted; bad arguments.
  await record('devtools', api.core.invoke('plugin:webview|internal_toggle_devtools'));
  await record('maximize', current.maximize());
  await record('setTitle', current.setTitle('x'));
  await record('setSize', current.setSize(new api.dpi.LogicalSize(10, 10)));
  await record('badLabel', api.core.invoke('plugin:window|is_maximized', { label: 7 }));
  await record('unknownLabel', new api.window.Window('elsewhere', { skip: true }).innerSize());
  hostReport('window-queries', {
    results: results,
    page: { width: innerWidth, height: innerHeight, ratio: devicePixelRatio }
  });
});
