// window: filled in with the window and webview plug-ins; until then the namespace
// is empty.
return {};
