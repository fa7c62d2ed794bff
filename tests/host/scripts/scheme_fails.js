// Runs in the bridge's private world: every request on the ipc scheme goes to
// a scheme nobody serves and fails, as in an engine that refuses the scheme,
// so calls take the message path.
var openRequest = XMLHttpRequest.prototype.open;
XMLHttpRequest.prototype.open = function (method) {
  return openRequest.call(this, method, 'ipc-unusable://localhost/');
};
