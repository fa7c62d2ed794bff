// Every granted window and webview command, as a local page of window "main"
// calls it; the test compares the answers with what the X server says.
addEventListener('load', async function () {
  var invoke = window.__VINCA__.core.invoke;
  var results = {};
  var byLabel = ['is_always_on_top', 'is_closable', 'is_decorated', 'is_enabled', 'is_focused', 'is_fullscreen',
    'is_maximizable', 'is_maximized', 'is_minimizable', 'is_minimized', 'is_resizable', 'is_visible', 'title',
    'theme', 'scale_factor', 'inner_position', 'outer_position', 'inner_size', 'outer_size', 'activity_name',
    'scene_identifier'];
  for (var name of byLabel) results[name] = await settle(invoke('plugin:window|' + name, { label: 'main' }));
  for (var name of ['get_all_windows', 'available_monitors', 'current_monitor', 'primary_monitor', 'cursor_position'])
    results[name] = await settle(invoke('plugin:window|' + name));
  results.monitorAtOrigin = await settle(invoke('plugin:window|monitor_from_point', { x: 0, y: 0 }));
  results.monitorOffScreen = await settle(invoke('plugin:window|monitor_from_point', { x: -1, y: 0 }));
  results.get_all_webviews = await settle(invoke('plugin:webview|get_all_webviews'));
  results.webview_position = await settle(invoke('plugin:webview|webview_position', { label: 'main' }));
  results.webview_size = await settle(invoke('plugin:webview|webview_size', { label: 'main' }));
  // Granted but not handled, and not granted at all.
  results.devtools = await settle(invoke('plugin:webview|internal_toggle_devtools'));
  results.maximize = await settle(invoke('plugin:window|maximize', { label: 'main' }));
  results.badLabel = await settle(invoke('plugin:window|is_maximized', { label: 7 }));
  results.unknownLabel = await settle(invoke('plugin:window|inner_size', { label: 'elsewhere' }));
  hostReport('window-queries', {
    results: results,
    page: { width: innerWidth, height: innerHeight, ratio: devicePixelRatio }
  });
});
