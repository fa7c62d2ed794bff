// menu: images, menus and tray icons are built with their plug-ins; until then the
// namespace is empty.
return {};
