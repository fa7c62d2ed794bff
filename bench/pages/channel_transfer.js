// Sequential 1 MiB messages on a channel: each is sent from a runtime thread
// and fetched through the bridge; the time goes back through the bridge too.
addEventListener('load', () => {
  const { invoke, Channel } = window.__VINCA__.core;
  const count = Number(new URLSearchParams(location.search).get('count'));
  const size = Number(new URLSearchParams(location.search).get('size') || 1048576);
  let arrived = null;
  const channel = new Channel((message) => arrived(message));

  async function transfer() {
    const received = new Promise((resolve) => (arrived = resolve));
    await invoke('plugin:bench|stream', { handler: channel, bytes: size });
    const message = await received;
    if (!(message instanceof ArrayBuffer) || message.byteLength !== size) throw new Error('a message came back wrong');
  }

  setTimeout(async () => {
    try {
      for (let i = 0; i < 3; i++) await transfer();
      const start = performance.now();
      for (let i = 0; i < count; i++) await transfer();
      await invoke('plugin:bench|done', { ms: performance.now() - start });
    } catch (error) {
      invoke('plugin:bench|done', { error: String(error) });
    }
  }, 500);
});
