window.addEventListener('click', function (e) {
  if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
  var link = e.composedPath().find(function (n) {
    return String(n.nodeName).toUpperCase() === 'A';
  });
  if (!link || !link.href) return;
  if (link.target !== '_blank' && !e.ctrlKey && !e.shiftKey) return;
  var url = new URL(link.href);
  if (['http:', 'https:', 'mailto:', 'tel:'].indexOf(url.protocol) === -1) return;
  e.preventDefault();
  // A refusal would otherwise reach the site's error reporting as an unhandled rejection.
  window.__VINCA_INTERNALS__.invoke('plugin:opener|open_url', { url }).catch(function () {});
});
