// The opener's page API, window.__VINCA__.opener, read-only, over core.invoke.
if ('__VINCA__' in window) {
  var __VINCA_PLUGIN_OPENER__ = (function (core) {
    return Object.freeze({
      openUrl: function (url, openWith) {
        return core.invoke('plugin:opener|open_url', { url: url, with: openWith }).then(function () {});
      },
      openPath: function (path, openWith) {
        return core.invoke('plugin:opener|open_path', { path: path, with: openWith }).then(function () {});
      },
      revealItemInDir: function (path) {
        return core.invoke('plugin:opener|reveal_item_in_dir', { paths: typeof path === 'string' ? [path] : path });
      }
    });
  })(window.__VINCA__.core);
  Object.defineProperty(window.__VINCA__, 'opener', { value: __VINCA_PLUGIN_OPENER__, enumerable: true });
}
