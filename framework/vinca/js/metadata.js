// Tells the page which window and webview it is in.
Object.defineProperty(window.__VINCA_INTERNALS__, 'metadata', {
  value: {
    currentWindow: { label: __TEMPLATE_window_label__ },
    currentWebview: { label: __TEMPLATE_webview_label__ }
  }
});
