// Runs in the bridge's private world: every request on the ipc scheme fails,
// as in an engine that refuses the scheme, so calls take the message path.
window.fetch = function () {
  return Promise.reject(new TypeError('the ipc scheme is unusable here'));
};
