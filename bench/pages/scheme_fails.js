// In the bridge's private world: the ipc scheme fails, so every call takes the
// message path.
window.fetch = function () {
  return Promise.reject(new TypeError('the ipc scheme is unusable here'));
};
