// Printing is a command of the native side, subject to its permission check.
window.print = function () {
  return window.__VINCA_INTERNALS__.invoke('plugin:webview|print');
};
