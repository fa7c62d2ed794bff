// path: the system's well-known directories and path helpers, computed on
// the native side.
const { invoke } = ns.core;

// The codes "plugin:path|resolve_directory" takes.
const BaseDirectory = Object.freeze({
  Audio: 1,
  Cache: 2,
  Config: 3,
  Data: 4,
  LocalData: 5,
  Document: 6,
  Download: 7,
  Picture: 8,
  Public: 9,
  Video: 10,
  Resource: 11,
  Temp: 12,
  AppConfig: 13,
  AppData: 14,
  AppLocalData: 15,
  AppCache: 16,
  AppLog: 17,
  Desktop: 18,
  Executable: 19,
  Font: 20,
  Home: 21,
  Runtime: 22,
  Template: 23
});

const separators = window.__VINCA_INTERNALS__.plugins.path;

function directory(code) {
  return () => invoke('plugin:path|resolve_directory', { directory: code });
}

function resolveResource(resourcePath) {
  return invoke('plugin:path|resolve_directory', { directory: BaseDirectory.Resource, path: resourcePath });
}

return {
  BaseDirectory,
  appCacheDir: directory(BaseDirectory.AppCache),
  appConfigDir: directory(BaseDirectory.AppConfig),
  appDataDir: directory(BaseDirectory.AppData),
  appLocalDataDir: directory(BaseDirectory.AppLocalData),
  appLogDir: directory(BaseDirectory.AppLog),
  audioDir: directory(BaseDirectory.Audio),
  basename: (path, ext) => invoke('plugin:path|basename', { path, ext }),
  cacheDir: directory(BaseDirectory.Cache),
  configDir: directory(BaseDirectory.Config),
  dataDir: directory(BaseDirectory.Data),
  delimiter: () => separators.delimiter,
  desktopDir: directory(BaseDirectory.Desktop),
  dirname: (path) => invoke('plugin:path|dirname', { path }),
  documentDir: directory(BaseDirectory.Document),
  downloadDir: directory(BaseDirectory.Download),
  executableDir: directory(BaseDirectory.Executable),
  extname: (path) => invoke('plugin:path|extname', { path }),
  fontDir: directory(BaseDirectory.Font),
  homeDir: directory(BaseDirectory.Home),
  isAbsolute: (path) => invoke('plugin:path|is_absolute', { path }),
  join: (...paths) => invoke('plugin:path|join', { paths }),
  localDataDir: directory(BaseDirectory.LocalData),
  normalize: (path) => invoke('plugin:path|normalize', { path }),
  pictureDir: directory(BaseDirectory.Picture),
  publicDir: directory(BaseDirectory.Public),
  resolve: (...paths) => invoke('plugin:path|resolve', { paths }),
  resolveResource,
  resourceDir: directory(BaseDirectory.Resource),
  runtimeDir: directory(BaseDirectory.Runtime),
  sep: () => separators.sep,
  tempDir: directory(BaseDirectory.Temp),
  templateDir: directory(BaseDirectory.Template),
  videoDir: directory(BaseDirectory.Video)
};
