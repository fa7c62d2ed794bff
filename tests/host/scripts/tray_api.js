// The page API's tray namespace against the real plug-in, from a local page of
// window "main". The test puts PNG_BYTES ahead of this file, answers as a
// panel would, and steps the page on with the key "g"; the second load of the
// page (a reload) only reports what is left.
addEventListener('load', async () => {
  const { menu, tray } = window.__VINCA__;
  if (window.name === 'tray-reloaded') {
    hostReport('tray-reloaded', { found: await settle(tray.TrayIcon.getById('lumora-status')) });
    return;
  }
  const keyG = () => new Promise((resolve) => {
    const onKey = (event) => {
      if (event.key === 'g') {
        removeEventListener('keydown', onKey);
        resolve();
      }
    };
    addEventListener('keydown', onKey);
  });

  const events = [];
  let heardAll;
  const allHeard = new Promise((resolve) => { heardAll = resolve; });
  const bar = await menu.Menu.new({ items: [{ text: 'Open Lumora' }, { item: 'Separator' }, { text: 'Quit' }] });
  const icon = await tray.TrayIcon.new({
    id: 'lumora-status',
    icon: new Uint8Array(PNG_BYTES),
    menu: bar,
    tooltip: 'Lumora is running',
    title: 'Lumora Tray',
    action: (event) => {
      events.push(event);
      if (events.length === 3) {
        heardAll();
      }
    }
  });
  const found = await tray.TrayIcon.getById('lumora-status');
  hostReport('tray-made', {
    members: Object.keys(tray),
    id: icon.id,
    sameRid: found !== null && found.rid === icon.rid,
    untitled: await settle(tray.TrayIcon.new().then((other) => other.close().then(() => other.id))),
    duplicate: await settle(tray.TrayIcon.new({ id: 'lumora-status' }))
  });

  await allHeard;
  hostReport('tray-events', { events });

  await keyG();
  const steps = {
    hidden: await settle(icon.setVisible(false)),
    title: await settle(icon.setTitle('Renamed')),
    tooltip: await settle(icon.setTooltip(null)),
    flags: [await settle(icon.setIconAsTemplate(true)), await settle(icon.setShowMenuOnLeftClick(false))],
    noMenu: await settle(icon.setMenu(null))
  };
  hostReport('tray-changed', { steps });

  await keyG();
  window.name = 'tray-reloaded';
  location.reload();
});
