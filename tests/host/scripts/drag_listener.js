// Framework drag events reach a listener registered through the page API.
addEventListener('load', async () => {
  const { event } = window.__VINCA__;
  const heard = [];
  await event.listen('vinca://drag-enter', (e) => heard.push(e.event));
  await event.listen('vinca://drag-drop', (e) => {
    heard.push(e.event);
    hostReport('page-drag-events', { heard, paths: e.payload.paths });
  });
  hostReport('drag-listening', {});
});
