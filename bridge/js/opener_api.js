if ('__VINCA__' in window) {
  var __VINCA_PLUGIN_OPENER__ = (function (core) {
    return Object.freeze({
      async openUrl(url, openWith) {
        await core.invoke('plugin:opener|open_url', { url, with: openWith });
      },
      async openPath(path, openWith) {
        await core.invoke('plugin:opener|open_path', { path, with: openWith });
      },
      revealItemInDir(path) {
        var paths = typeof path === 'string' ? [path] : path;
        return core.invoke('plugin:opener|reveal_item_in_dir', { paths });
      }
    });
  })(window.__VINCA__.core);
  Object.defineProperty(window.__VINCA__, 'opener', { value: __VINCA_PLUGIN_OPENER__, enumerable: true });
}
