// Images and menus made and closed over and over from a local page of the
// test host, for the soak benchmark: each cycle makes a 16x16 image, a menu
// holding an item with that image as its icon, then closes all three.
// Reports after the first 1,000 cycles and at the end, then waits so the
// benchmark can measure memory while nothing runs. SOAK_CYCLES and
// REPORT_URL are put ahead of this file.
addEventListener('load', async () => {
  const { core, image, menu } = window.__VINCA__;
  const pixels = new Uint8Array(16 * 16 * 4).fill(200);
  let failures = 0;
  for (let cycle = 1; cycle <= SOAK_CYCLES; cycle++) {
    try {
      const icon = await image.Image.new(pixels, 16, 16);
      const item = await menu.IconMenuItem.new({ text: 'Item ' + cycle, icon });
      const bar = await menu.Menu.new({ items: [{ text: 'Sub', items: [item] }] });
      const [sub] = await bar.items();
      await Promise.all([icon.close(), item.close(), bar.close(), sub.close()]);
    } catch (error) {
      failures += 1;
    }
    if (cycle === 1000) {
      await hostReport('soak-media-warm', { cycles: cycle, failures });
      await pause(2000);
    }
  }
  const state = await core.invoke('plugin:test|page_state');
  hostReport('soak-media-end', { cycles: SOAK_CYCLES, failures, resources: state.resources });
});
