// A page that listens to its window's resize, move and focus events: it stops
// listening to resizes after the first one, and reports each event it gets.
addEventListener('load', async () => {
  const api = window.__VINCA__;
  const current = api.window.getCurrentWindow();
  let stopResized = null;
  stopResized = await current.onResized(async (event) => {
    hostReport('resized', { payload: event.payload, physical: event.payload instanceof api.dpi.PhysicalSize });
    if (stopResized) {
      const stop = stopResized;
      stopResized = null;
      await stop();
      hostReport('unlistened', {});
    }
  });
  await current.onMoved(async (event) => {
    hostReport('moved', { payload: event.payload, outerPosition: await current.outerPosition() });
  });
  await current.onFocusChanged((event) => hostReport('focus', { focused: event.payload }));
  hostReport('listening', {});
});
