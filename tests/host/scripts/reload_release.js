// What a page made is released when the page is replaced: its first load
// makes listeners and objects and reloads, its second reports what is left.
addEventListener('load', async () => {
  const { core, event, app } = window.__VINCA__;
  if (sessionStorage.getItem('reloaded') === null) {
    sessionStorage.setItem('reloaded', 'yes');
    await event.listen('one', () => {});
    await event.listen('two', () => {});
    await app.onBackButtonPress(() => {});
    await app.onBackButtonPress(() => {});
    const before = await core.invoke('plugin:test|page_state');
    hostReport('before-reload', { state: before });
    await pause(300);
    location.reload();
    return;
  }
  const heard = [];
  await event.listen('one', (e) => heard.push(e.payload));
  await event.emit('one', 'after');
  await pause(200);
  hostReport('after-reload', { state: await core.invoke('plugin:test|page_state'), heard });
});
