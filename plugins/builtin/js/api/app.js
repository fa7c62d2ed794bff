// app: the application's identity and its application-wide actions.
const { invoke, addPluginListener } = ns.core;

const BundleType = Object.freeze({
  Nsis: 'nsis',
  Msi: 'msi',
  Deb: 'deb',
  Rpm: 'rpm',
  AppImage: 'appimage',
  App: 'app'
});

async function defaultWindowIcon() {
  const rid = await invoke('plugin:app|default_window_icon');
  return rid === null || !ns.image ? rid : new ns.image.Image(rid);
}

return {
  BundleType,
  defaultWindowIcon,
  exit: (code = 0) => invoke('plugin:app|exit', { code }),
  fetchDataStoreIdentifiers: () => invoke('plugin:app|fetch_data_store_identifiers'),
  getBundleType: () => invoke('plugin:app|bundle_type'),
  getIdentifier: () => invoke('plugin:app|identifier'),
  getName: () => invoke('plugin:app|name'),
  getVincaVersion: () => invoke('plugin:app|vinca_version'),
  getVersion: () => invoke('plugin:app|version'),
  hide: () => invoke('plugin:app|app_hide'),
  onBackButtonPress: (handler) => addPluginListener('app', 'back-button', handler),
  removeDataStore: (uuid) => invoke('plugin:app|remove_data_store', { uuid }),
  setDockVisibility: (visible) => invoke('plugin:app|set_dock_visibility', { visible }),
  setTheme: (theme) => invoke('plugin:app|set_app_theme', { theme }),
  show: () => invoke('plugin:app|app_show'),
  supportsMultipleWindows: () => invoke('plugin:app|supports_multiple_windows')
};
