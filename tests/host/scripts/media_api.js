// The page API's image and menu namespaces against the real plug-ins, from a
// local page of window "main". The test puts PNG_BYTES, PNG_PATH, TEXT_PATH
// and FIFO_PATH ahead of this file, and steps the page on with the key "g"
// and with a menu activation.
addEventListener('load', async () => {
  const { core, image, menu } = window.__VINCA__;
  const invoke = core.invoke;
  const results = {};
  const record = async (name, promise) => {
    results[name] = await settle(promise);
  };
  const keyG = new Promise((resolve) => addEventListener('keydown', (event) => event.key === 'g' && resolve()));

  results.members = { image: Object.keys(image).sort(), menu: Object.keys(menu).sort() };

  // Images: made, decoded from bytes and from a file, read back.
  const made = await image.Image.new(new Uint8Array([255, 0, 0, 255, 0, 0, 255, 128]), 2, 1);
  await record('madeSize', made.size());
  results.madeRgba = Array.from(await made.rgba());
  const decoded = await image.Image.fromBytes(new Uint8Array(PNG_BYTES));
  await record('decodedSize', decoded.size());
  results.decodedRgba = Array.from(await decoded.rgba());
  await record('fileSize', image.Image.fromPath(PNG_PATH).then((file) => file.size()));
  results.transformed = [image.transformImage(made), image.transformImage('/a.png'),
    image.transformImage(new Uint8Array([1, 2])), image.transformImage(null)];

  // Bad input, each with its own error.
  const bad = {
    widthText: invoke('plugin:image|new', { rgba: [0, 0, 0, 0], width: '1', height: 1 }),
    widthFraction: invoke('plugin:image|new', { rgba: [0, 0, 0, 0], width: 1.5, height: 1 }),
    shortRgba: invoke('plugin:image|new', { rgba: [0, 0, 0], width: 1, height: 1 }),
    byteTooLarge: invoke('plugin:image|new', { rgba: [0, 0, 0, 300], width: 1, height: 1 }),
    hugeSize: invoke('plugin:image|new', { rgba: [], width: 100000, height: 100000 }),
    emptySize: invoke('plugin:image|new', { rgba: [], width: 0, height: 1 }),
    corruptPng: invoke('plugin:image|from_bytes', { bytes: [0x89, 0x50, 0x4e, 0x47, 13, 10, 26, 10, 1, 2, 3] }),
    notAnImage: invoke('plugin:image|from_bytes', { bytes: [104, 105] }),
    bytesAsText: invoke('plugin:image|from_bytes', { bytes: 'hi' }),
    textFile: image.Image.fromPath(TEXT_PATH),
    fifo: image.Image.fromPath(FIFO_PATH),
    missingFile: image.Image.fromPath('/nonexistent/picture.png'),
    unknownRid: invoke('plugin:image|size', { rid: 999999 }),
    negativeRid: invoke('plugin:image|rgba', { rid: -1 }),
    menuRidAsImage: menu.MenuItem.new({ text: 'x' }).then((item) => invoke('plugin:image|size', { rid: item.rid })),
    menuUnknownKind: invoke('plugin:menu|new', { kind: 'Window', options: {} }),
    menuBadOption: invoke('plugin:menu|new', { kind: 'MenuItem', options: { text: 5 } }),
    menuBadShortcut: invoke('plugin:menu|new', { kind: 'MenuItem', options: { accelerator: 'Ctrl+Hyper+Q' } }),
    menuUnknownPredefined: invoke('plugin:menu|new', { kind: 'Predefined', options: { item: 'Teleport' } }),
    menuWrongKind: menu.MenuItem.new({ text: 'y' }).then((item) => invoke('plugin:menu|text', { rid: item.rid, kind: 'Check' })),
    menuUnknownRid: invoke('plugin:menu|items', { rid: 424242, kind: 'Menu' }),
    menuImageRid: invoke('plugin:menu|items', { rid: made.rid, kind: 'Menu' }),
    menuIntoItself: menu.Submenu.new({ text: 'loop' }).then((sub) => sub.append(sub)),
    menuItemsOfItem: menu.MenuItem.new({ text: 'z' }).then((item) => invoke('plugin:menu|items', { rid: item.rid, kind: 'MenuItem' })),
    menuPopupElsewhere: menu.Menu.new().then((bar) => bar.popup(null, 'nowhere')),
    menuBadPosition: menu.Menu.new().then((bar) => invoke('plugin:menu|popup', { rid: bar.rid, kind: 'Menu', at: { x: 'left' } })),
    menuIconNotAnImage: menu.IconMenuItem.new({ text: 'i', icon: [1, 2, 3] }),
    menuSetIconOnText: menu.MenuItem.new({ text: 'w' }).then((item) => invoke('plugin:menu|set_icon', { rid: item.rid, kind: 'MenuItem', icon: null }))
  };
  results.bad = {};
  for (const [name, promise] of Object.entries(bad)) results.bad[name] = await settle(promise);
  await record('closedThenUsed', made.close().then(() => made.size()));

  // Two copies of the default menu, neither installed.
  const firstDefault = await menu.Menu.default();
  const secondDefault = await menu.Menu.default();
  results.defaults = { rids: [firstDefault.rid, secondDefault.rid], ids: [firstDefault.id, secondDefault.id] };
  const submenus = await firstDefault.items();
  results.defaults.submenus = await Promise.all(submenus.map((item) => item.text()));
  results.defaults.kinds = submenus.map((item) => item.kind);
  const edit = await firstDefault.get(submenus[2].id);
  results.defaults.firstEditItem = await (await edit.items())[0].text();
  hostReport('media-api', { results });

  await keyG;
  // A menu of every kind, set as the window's menu; its activations come back.
  const activations = [];
  let activated;
  const heard = new Promise((resolve) => { activated = resolve; });
  const hello = await menu.MenuItem.new({ id: 'say-hello', text: 'Say &Hello', action: (id) => { activations.push(id); activated(); } });
  const loud = await menu.CheckMenuItem.new({ text: 'Loud', checked: true });
  const picture = await menu.IconMenuItem.new({ text: 'Picture', icon: new Uint8Array(PNG_BYTES) });
  const media = await menu.Submenu.new({
    text: 'Media',
    items: [hello, loud, picture, await menu.PredefinedMenuItem.new({ item: 'Separator' }), { item: 'Copy' }]
  });
  const bar = await menu.Menu.new({ items: [media, { text: 'Second', items: [{ text: 'Inner', enabled: false }] }] });
  const steps = {};
  steps.windowMenu = await settle(bar.setAsWindowMenu());
  steps.windowMenuAgain = await settle(bar.setAsWindowMenu().then((previous) => previous && previous.id));
  steps.appMenu = await settle(firstDefault.setAsAppMenu());
  steps.appMenuAgain = await settle(secondDefault.setAsAppMenu().then((previous) => previous && previous.id));
  steps.items = await Promise.all((await media.items()).map((item) => item.kind));
  steps.removedAt = await settle(media.removeAt(99));
  steps.inserted = await settle(media.insert({ text: 'Inserted' }, 1).then(() => media.items()).then((items) => items[1].text()));
  steps.removed = await settle(media.items().then((items) => media.remove(items[1])).then(() => media.items()).then((items) => items.length));
  steps.macosOnly = [await settle(media.setAsWindowsMenuForNSApp()), await settle(media.setAsHelpMenuForNSApp())];
  hostReport('media-menu', { steps, helloId: hello.id });

  await heard;
  // Live changes to the menu that is shown.
  await hello.setText('Said Hello');
  await hello.setAccelerator('CmdOrCtrl+Shift+H');
  await loud.setChecked(false);
  await picture.setIcon(null);
  const after = {
    activations,
    text: await hello.text(),
    loud: await loud.isChecked(),
    enabled: await hello.isEnabled(),
    popup: await settle(media.popup(new window.__VINCA__.dpi.LogicalPosition(20, 30)))
  };
  hostReport('media-activated', { after });
});
